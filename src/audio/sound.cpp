// The sound bank, synthesized once at start-up, and the eight voices it
// plays on, both in the Sound record handed in.
#include "audio/sound.h"
#include "state/float_math.h"

#include <cmath>

// ---- Constants ------------------------------------------------------------

constexpr float kRate = static_cast<float>(kSampleRate);  // samples per second
constexpr float kToneTwoPi = 6.2832f;  // the 2 pi of every angular frequency (rounded)

// Contact speeds that pick the louder sounds, px/s.
constexpr float kMediumClick = 90.0f;
constexpr float kHardClick = 380.0f;
constexpr float kHardCushion = 300.0f;

namespace {

// ---- Local functions ------------------------------------------------------

// The raw value of one sample of kind at time t (s); phase is the running
// phase of the gliding tones (rad), seed the noise state.
float sampleValue(SoundKind kind, float t, float& phase, uint32_t& seed) {
  switch (kind) {
    case SoundKind::Click: {
      const float n = noise(seed);
      return gameExp(-90.0f * t) * gameSin(20106.24f * t) * 0.45f +
             gameExp(-60.0f * t) * gameSin(9424.8f * t) * 0.4f +
             n * gameExp(-140.0f * t) * 0.5f;
    }
    case SoundKind::Cushion: {
      const float n = noise(seed);
      return gameExp(-38.0f * t) * gameSin(1068.1439f * t) * 0.9f +
             n * gameExp(-70.0f * t) * 0.3f;
    }
    case SoundKind::Pocket: {
      // The phase step comes first, so even sample 0 has a phase.
      phase += gameExp(-5.0f * t) * 330.0f * kToneTwoPi / kRate;
      const float m = gameSin(175.9296f * t) > 0.0f ? 1.0f : 0.4f;
      const float n = noise(seed);
      return gameExp(-9.0f * t) * gameSin(phase) * 0.8f +
             n * gameExp(-14.0f * t) * 0.25f * m;
    }
    case SoundKind::Strike: {
      const float n = noise(seed);
      return gameExp(-70.0f * t) * gameSin(11938.08f * t) * 0.5f +
             gameExp(-35.0f * t) * gameSin(1319.4719f * t) * 0.7f +
             n * gameExp(-160.0f * t) * 0.4f;
    }
    case SoundKind::Foul:
      break;
  }
  phase += (150.0f - 60.0f * t) * kToneTwoPi / kRate;
  return gameExp(-5.0f * t) *
         (gameSin(phase) + 0.5f * gameSin(2.0f * phase) + 0.3f * gameSin(3.0f * phase)) * 0.35f;
}

}  // namespace

// ---- Synthesis --------------------------------------------------------------

float noise(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<float>((seed >> 8) & 0xFFFFu) * (1.0f / 32768.0f) - 1.0f;
}

void synthesizeSound(SoundKind kind, float gain, uint32_t& noiseSeed, int16_t* samples) {
  const int count = soundLength(kind);
  float phase = 0.0f;
  // A local copy the loop can keep in a register; handed back at the end.
  uint32_t seed = noiseSeed;
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    float v = sampleValue(kind, t, phase, seed) * gain;
    v = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    // The cast truncates towards zero.
    samples[i] = static_cast<int16_t>(v * static_cast<float>(kSoundPeak));
  }
  noiseSeed = seed;
}

void buildSoundBank(SoundBank& bank, uint32_t& noiseSeed) {
  // The order is part of the sound: each noisy buffer continues the noise
  // sequence where the one before stopped.
  synthesizeSound(SoundKind::Click, 0.35f, noiseSeed, bank.clickSounds[0]);
  synthesizeSound(SoundKind::Click, 0.65f, noiseSeed, bank.clickSounds[1]);
  synthesizeSound(SoundKind::Click, 1.0f, noiseSeed, bank.clickSounds[2]);
  synthesizeSound(SoundKind::Cushion, 0.45f, noiseSeed, bank.cushionSoft);
  synthesizeSound(SoundKind::Cushion, 0.95f, noiseSeed, bank.cushionHard);
  synthesizeSound(SoundKind::Pocket, 0.9f, noiseSeed, bank.pocketSound);
  synthesizeSound(SoundKind::Strike, 0.8f, noiseSeed, bank.strikeSound);
  synthesizeSound(SoundKind::Foul, 0.9f, noiseSeed, bank.foulSound);
}

// ---- Voices -----------------------------------------------------------------

void openVoices(Sound& s) {
  for (int v = 0; v < kVoiceCount; ++v) {
    s.voices[v] = Voice{};
    s.voices[v].open = platformVoiceOpen(v);
  }
}

void closeVoices(Sound& s) {
  Voice* voices = s.voices;
  for (int v = 0; v < kVoiceCount; ++v) {
    if (!voices[v].open) continue;
    platformVoiceReset(v);
    if (voices[v].used) platformVoiceRelease(v);
    platformVoiceClose(v);
    voices[v] = Voice{};
  }
}

void playSound(Sound& s, const View& view, const int16_t* samples, int count) {
  if (view.soundEnabled == 0) return;
  for (int v = 0; v < kVoiceCount; ++v) {
    Voice& voice = s.voices[v];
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

void consumeSoundCues(Game& g, const View& view, Sound& s) {
  const SoundBank& bank = s.bank;
  if (g.soundStrike != 0) playSound(s, view, bank.strikeSound, soundLength(SoundKind::Strike));
  g.soundStrike = 0;

  if (g.soundBallHit > 0.0f) {
    const float speed = g.soundBallHit;
    const int strength = speed < kMediumClick ? 0 : (speed < kHardClick ? 1 : 2);
    playSound(s, view, bank.clickSounds[strength], soundLength(SoundKind::Click));
  }
  g.soundBallHit = 0.0f;

  if (g.soundCushionHit > 0.0f) {
    const bool hard = !(g.soundCushionHit < kHardCushion);
    playSound(s, view, hard ? bank.cushionHard : bank.cushionSoft, soundLength(SoundKind::Cushion));
  }
  g.soundCushionHit = 0.0f;

  if (g.soundPocket != 0) playSound(s, view, bank.pocketSound, soundLength(SoundKind::Pocket));
  g.soundPocket = 0;
}

void consumeFoulCue(Game& g, const View& view, Sound& s) {
  if (g.soundFoul != 0) playSound(s, view, s.bank.foulSound, soundLength(SoundKind::Foul));
  g.soundFoul = 0;
}
