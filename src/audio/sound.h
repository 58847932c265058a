// audio: the synthesized sound bank and its playback on eight voices.
//
// Every sound is made at start-up from sines, decays and a noise generator
// into 22050 Hz mono 16-bit buffers that live for the whole run. The
// physics, the cue strike and the referee raise cues in game; once per
// frame the cues become sounds, each on the first free of the platform's
// kVoiceCount voices. Depends on the records (state/) and the voices of
// platform/platform.h only.
#pragma once

#include <cstdint>

#include "platform/platform.h"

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

// The next value of the synthesizer's noise generator, in [-1, 1).
// Advances screen.noiseSeed.
float noise();

// A new buffer of soundLength(kind) samples of that kind at that gain,
// kept for the whole run. Kinds 0-3 call noise() once per sample (reads
// and writes screen.noiseSeed); the foul buzz uses no noise.
const int16_t* synthesizeSound(int kind, float gain);

// Fills soundBank in its fixed order (clicks light to hard, cushion soft
// and hard, pocket, strike, foul): each noisy buffer takes the noise values
// the previous one left, so from screen.noiseSeed 12345 every run gives the
// same bank.
void buildSoundBank();

// Opens the kVoiceCount voices through the platform; a voice whose open
// fails stays unused for the run. Writes voices.
void openVoices();

// Stops and closes every open voice, releasing the buffer of any voice
// that was used. Writes voices.
void closeVoices();

// Starts samples on the first open voice, 0 first, that was never used or
// whose buffer is done (releasing that buffer first); with no such voice
// the sound is dropped, never queued. Does nothing while screen.soundEnabled
// is 0. The samples must outlive the playback. Reads screen; writes voices.
void playSound(const int16_t* samples, int count);

// Once per game frame: plays the strike, the click for the strongest ball
// contact (below 90 px/s light, below 380 medium, else hard), the thud for
// the strongest cushion contact (below 300 px/s soft, else hard) and the
// pocket drop, in that order. Clears game.soundStrike, soundBallHit,
// soundCushionHit and soundPocket, also while sound is off.
void consumeSoundCues();

// Once after each judged shot: plays the foul buzz when game.soundFoul is
// set, and clears it.
void consumeFoulCue();
