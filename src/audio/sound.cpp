// The sound bank, synthesized once at start-up, and the eight voices it
// plays on.
#include "audio/sound.h"

#include <cmath>
#include <vector>

#include "state/state.h"

// ---- Constants ------------------------------------------------------------

constexpr float kRate = static_cast<float>(kSampleRate);  // samples per second
constexpr float kToneTwoPi = 6.2832f;  // the 2 pi of every angular frequency (rounded)

// Contact speeds that pick the louder sounds, px/s.
constexpr float kMediumClick = 90.0f;
constexpr float kHardClick = 380.0f;
constexpr float kHardCushion = 300.0f;

// ---- File-local data ------------------------------------------------------

SoundBank soundBank;
Voice voices[kVoiceCount];

namespace {

// Every synthesized buffer is kept here for the run: voices may still be
// reading one when the program ends, and a pointer held from a static root
// tells leak checkers the memory is kept on purpose.
std::vector<int16_t*>* keptBuffers = nullptr;

// ---- Local functions ------------------------------------------------------

int16_t* newKeptBuffer(int count) {
  if (keptBuffers == nullptr) keptBuffers = new std::vector<int16_t*>();
  int16_t* buffer = new int16_t[count];
  keptBuffers->push_back(buffer);
  return buffer;
}

// The raw value of one sample of kind at time t (s); phase is the running
// phase of the gliding tones (rad).
float sampleValue(int kind, float t, float& phase) {
  switch (kind) {
    case 0: {
      const float n = noise();
      return std::exp(-90.0f * t) * std::sin(20106.24f * t) * 0.45f +
             std::exp(-60.0f * t) * std::sin(9424.8f * t) * 0.4f +
             n * std::exp(-140.0f * t) * 0.5f;
    }
    case 1: {
      const float n = noise();
      return std::exp(-38.0f * t) * std::sin(1068.1439f * t) * 0.9f +
             n * std::exp(-70.0f * t) * 0.3f;
    }
    case 2: {
      // The phase step comes first, so even sample 0 has a phase.
      phase += std::exp(-5.0f * t) * 330.0f * kToneTwoPi / kRate;
      const float m = std::sin(175.9296f * t) > 0.0f ? 1.0f : 0.4f;
      const float n = noise();
      return std::exp(-9.0f * t) * std::sin(phase) * 0.8f +
             n * std::exp(-14.0f * t) * 0.25f * m;
    }
    case 3: {
      const float n = noise();
      return std::exp(-70.0f * t) * std::sin(11938.08f * t) * 0.5f +
             std::exp(-35.0f * t) * std::sin(1319.4719f * t) * 0.7f +
             n * std::exp(-160.0f * t) * 0.4f;
    }
    default:
      phase += (150.0f - 60.0f * t) * kToneTwoPi / kRate;
      return std::exp(-5.0f * t) *
             (std::sin(phase) + 0.5f * std::sin(2.0f * phase) + 0.3f * std::sin(3.0f * phase)) *
             0.35f;
  }
}

}  // namespace

// ---- Synthesis --------------------------------------------------------------

int soundLength(int kind) { return kind >= 0 && kind <= 3 ? kSoundLength[kind] : kFoulLength; }

float noise() {
  screen.noiseSeed = screen.noiseSeed * 1664525u + 1013904223u;
  return static_cast<float>((screen.noiseSeed >> 8) & 0xFFFFu) * (1.0f / 32768.0f) - 1.0f;
}

const int16_t* synthesizeSound(int kind, float gain) {
  const int count = soundLength(kind);
  int16_t* samples = newKeptBuffer(count);
  float phase = 0.0f;
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    float v = sampleValue(kind, t, phase) * gain;
    v = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    // The cast truncates towards zero.
    samples[i] = static_cast<int16_t>(v * static_cast<float>(kSoundPeak));
  }
  return samples;
}

void buildSoundBank() {
  // The order is part of the sound: each noisy buffer continues the noise
  // sequence where the one before stopped.
  soundBank.clickSounds[0] = synthesizeSound(0, 0.35f);
  soundBank.clickSounds[1] = synthesizeSound(0, 0.65f);
  soundBank.clickSounds[2] = synthesizeSound(0, 1.0f);
  soundBank.cushionSoft = synthesizeSound(1, 0.45f);
  soundBank.cushionHard = synthesizeSound(1, 0.95f);
  soundBank.pocketSound = synthesizeSound(2, 0.9f);
  soundBank.strikeSound = synthesizeSound(3, 0.8f);
  soundBank.foulSound = synthesizeSound(4, 0.9f);
}

// ---- Voices -----------------------------------------------------------------

void openVoices() {
  for (int v = 0; v < kVoiceCount; ++v) {
    voices[v] = Voice{};
    voices[v].open = platformVoiceOpen(v);
  }
}

void closeVoices() {
  for (int v = 0; v < kVoiceCount; ++v) {
    if (!voices[v].open) continue;
    platformVoiceReset(v);
    if (voices[v].used) platformVoiceRelease(v);
    platformVoiceClose(v);
    voices[v] = Voice{};
  }
}

void playSound(const int16_t* samples, int count) {
  if (screen.soundEnabled == 0) return;
  for (int v = 0; v < kVoiceCount; ++v) {
    Voice& voice = voices[v];
    if (!voice.open) continue;
    if (voice.used && !platformVoiceDone(v)) continue;
    if (voice.used) platformVoiceRelease(v);
    voice.samples = samples;
    voice.count = count;
    voice.used = true;
    platformVoiceStart(v, samples, count);
    return;
  }
  // Every voice is busy: the sound is dropped, never queued.
}

// ---- Cues -------------------------------------------------------------------

void consumeSoundCues() {
  if (game.soundStrike != 0) playSound(soundBank.strikeSound, soundLength(3));
  game.soundStrike = 0;

  if (game.soundBallHit > 0.0f) {
    const float speed = game.soundBallHit;
    const int strength = speed < kMediumClick ? 0 : (speed < kHardClick ? 1 : 2);
    playSound(soundBank.clickSounds[strength], soundLength(0));
  }
  game.soundBallHit = 0.0f;

  if (game.soundCushionHit > 0.0f) {
    const bool hard = !(game.soundCushionHit < kHardCushion);
    playSound(hard ? soundBank.cushionHard : soundBank.cushionSoft, soundLength(1));
  }
  game.soundCushionHit = 0.0f;

  if (game.soundPocket != 0) playSound(soundBank.pocketSound, soundLength(2));
  game.soundPocket = 0;
}

void consumeFoulCue() {
  if (game.soundFoul != 0) playSound(soundBank.foulSound, soundLength(4));
  game.soundFoul = 0;
}
