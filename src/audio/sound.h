// audio: the synthesized sound bank and its playback on eight voices.
#pragma once

#include <cstdint>

void openVoices();
void closeVoices();
void buildSoundBank();
// Starts samples on the first free voice, or drops them.
void playSound(const int16_t* samples, int count);
// Once per game frame: strike, ball hit, cushion hit, pocket cues.
void consumeSoundCues();
// Once after each judged shot: the foul buzz.
void consumeFoulCue();
