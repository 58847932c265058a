// Placeholder until the sound bank lands: silent.
#include "audio/sound.h"
#include "app/game.h"
void openVoices() {}
void closeVoices() {}
void buildSoundBank() {}
void playSound(const int16_t*, int) {}
void consumeSoundCues() {
  game.soundStrike = 0;
  game.soundBallHit = 0;
  game.soundCushionHit = 0;
  game.soundPocket = 0;
}
void consumeFoulCue() { game.soundFoul = 0; }
