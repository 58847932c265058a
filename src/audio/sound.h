// audio: the synthesized sound bank and its playback on eight voices.
//
// Every sound is made at start-up from sines, decays and a noise generator
// into 22050 Hz mono 16-bit buffers that live for the whole run. The
// physics, the cue strike and the referee raise cues in the game record;
// once per frame the cues of the game handed in become sounds, each on the
// first free of the platform's kVoiceCount voices, unless the view handed in
// has the sound switched off. Depends on the records (state/) and the voices
// of platform/platform.h only.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "state/state.h"

// Sample counts of the sound kinds 0 click, 1 cushion, 2 pocket, 3 strike;
// soundLength gives the count of any kind.
constexpr int kSoundLength[4] = {1543, 2866, 9922, 2205};
// Every kind above 3 is the foul buzz.
constexpr int kFoulLength = 8379;
// Full scale of a synthesized sample: the loudest is +-kSoundPeak.
constexpr int kSoundPeak = 28000;

// The eight buffers, each made once by buildSoundBank and never freed.
// Read-only once made, so one buffer may play on several voices at once.
struct SoundBank {
  const int16_t* clickSounds[3];  // light, medium, hard ball contact
  const int16_t* cushionSoft;
  const int16_t* cushionHard;
  const int16_t* pocketSound;
  const int16_t* strikeSound;
  const int16_t* foulSound;
};
extern SoundBank soundBank;

// What the core knows of one platform voice. A voice that failed to open is
// never used; a used voice is reused only once the platform says its last
// buffer is done.
struct Voice {
  bool open;               // the platform opened it
  bool used;               // given a buffer at least once
  const int16_t* samples;  // the buffer last started on it
  int32_t count;           // its length, samples
};
extern Voice voices[kVoiceCount];

// Samples in a buffer of the given kind.
int soundLength(int kind);

// The synthesizer's noise generator: a 32-bit linear congruential state,
// started at kNoiseSeed for the bank.
constexpr uint32_t kNoiseSeed = 12345u;

// The next value of the noise generator, in [-1, 1). Advances seed.
float noise(uint32_t& seed);

// A new buffer of soundLength(kind) samples of that kind at that gain,
// kept for the whole run. Kinds 0-3 call noise(noiseSeed) once per sample;
// the foul buzz uses no noise.
const int16_t* synthesizeSound(int kind, float gain, uint32_t& noiseSeed);

// Fills soundBank in its fixed order (clicks light to hard, cushion soft
// and hard, pocket, strike, foul): each noisy buffer takes the noise values
// the previous one left, so from noiseSeed kNoiseSeed every run gives the
// same bank. Leaves noiseSeed where the last noisy buffer left it.
void buildSoundBank(uint32_t& noiseSeed);

// Opens the kVoiceCount voices through the platform; a voice whose open
// fails stays unused for the run. Writes voices.
void openVoices();

// Stops and closes every open voice, releasing the buffer of any voice
// that was used. Writes voices.
void closeVoices();

// Starts samples on the first open voice, 0 first, that was never used or
// whose buffer is done (releasing that buffer first); with no such voice
// the sound is dropped, never queued. Does nothing while view.soundEnabled
// is 0. The samples must outlive the playback. Writes voices.
void playSound(const View& view, const int16_t* samples, int count);

// Once per game frame: plays the strike, the click for the strongest ball
// contact (below 90 px/s light, below 380 medium, else hard), the thud for
// the strongest cushion contact (below 300 px/s soft, else hard) and the
// pocket drop of g, in that order, through playSound(view, ...). Clears
// g.soundStrike, soundBallHit, soundCushionHit and soundPocket, also while
// sound is off.
void consumeSoundCues(Game& g, const View& view);

// Once after each judged shot: plays the foul buzz when g.soundFoul is
// set, and clears it.
void consumeFoulCue(Game& g, const View& view);
