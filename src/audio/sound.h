// audio: the synthesized sound bank and its playback on eight voices.
//
// Every sound is made at start-up from sines, decays and a noise generator
// into 22050 Hz mono 16-bit buffers of the Sound record the loop owns. The
// physics, the cue strike and the referee raise cues in the game record;
// once per frame the cues of the game handed in become sounds, each on the
// first free of the record's kVoiceCount voices, unless the view handed in
// has the sound switched off. Depends on the records (state/) and the voices
// of platform/platform.h only.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "state/state.h"

// The kinds of sound the synthesizer makes; each kind has one length.
enum class SoundKind : int32_t { Click, Cushion, Pocket, Strike, Foul };
constexpr int kSoundKinds = 5;
// Sample counts, in SoundKind order; soundLength gives the count of a kind.
constexpr int kSoundLength[kSoundKinds] = {1543, 2866, 9922, 2205, 8379};
constexpr int soundLength(SoundKind kind) { return kSoundLength[static_cast<int>(kind)]; }
// Full scale of a synthesized sample: the loudest is +-kSoundPeak.
constexpr int kSoundPeak = 28000;

// The eight buffers, filled by buildSoundBank. Held in the record itself, so
// the one the loop owns lives as long as the program: voices may still be
// reading a buffer when it ends. Read-only once made, so one buffer may play
// on several voices at once.
struct SoundBank {
  int16_t clickSounds[3][soundLength(SoundKind::Click)];  // light, medium, hard ball contact
  int16_t cushionSoft[soundLength(SoundKind::Cushion)];
  int16_t cushionHard[soundLength(SoundKind::Cushion)];
  int16_t pocketSound[soundLength(SoundKind::Pocket)];
  int16_t strikeSound[soundLength(SoundKind::Strike)];
  int16_t foulSound[soundLength(SoundKind::Foul)];
};

// What the core knows of one platform voice. A voice that failed to open is
// never used; a used voice is reused only once the platform says its last
// buffer is done.
struct Voice {
  bool open;               // the platform opened it
  bool used;               // given a buffer at least once
  const int16_t* samples;  // the buffer last started on it
  int32_t count;           // its length, samples
};

// The sound the loop owns and hands in: the bank and the platform's voices
// it plays on.
struct Sound {
  SoundBank bank;
  Voice voices[kVoiceCount];
};

// The synthesizer's noise generator: a 32-bit linear congruential state,
// started at kNoiseSeed for the bank.
constexpr uint32_t kNoiseSeed = 12345u;

// The next value of the noise generator, in [-1, 1). Advances seed.
float noise(uint32_t& seed);

// Fills out (soundLength(kind) samples) with that kind at that gain. Every
// kind but the foul buzz calls noise(noiseSeed) once per sample; the buzz
// uses no noise.
void synthesizeSound(SoundKind kind, float gain, uint32_t& noiseSeed, int16_t* out);

// Fills bank in its fixed order (clicks light to hard, cushion soft
// and hard, pocket, strike, foul): each noisy buffer takes the noise values
// the previous one left, so from noiseSeed kNoiseSeed every run gives the
// same bank. Leaves noiseSeed where the last noisy buffer left it.
void buildSoundBank(SoundBank& bank, uint32_t& noiseSeed);

// Opens the kVoiceCount voices through the platform; a voice whose open
// fails stays unused for the run. Writes s.voices.
void openVoices(Sound& s);

// Stops and closes every open voice, releasing the buffer of any voice
// that was used. Writes s.voices.
void closeVoices(Sound& s);

// Starts samples on the first open voice, 0 first, that was never used or
// whose buffer is done (releasing that buffer first); with no such voice
// the sound is dropped, never queued. Does nothing while view.soundEnabled
// is 0. The samples must outlive the playback. Writes s.voices.
void playSound(Sound& s, const View& view, const int16_t* samples, int count);

// Once per game frame: plays the strike, the click for the strongest ball
// contact (below 90 px/s light, below 380 medium, else hard), the thud for
// the strongest cushion contact (below 300 px/s soft, else hard) and the
// pocket drop of g, in that order, through playSound(s, view, ...). Clears
// g.soundStrike, soundBallHit, soundCushionHit and soundPocket, also while
// sound is off.
void consumeSoundCues(Game& g, const View& view, Sound& s);

// Once after each judged shot: plays the foul buzz when g.soundFoul is
// set, and clears it.
void consumeFoulCue(Game& g, const View& view, Sound& s);
