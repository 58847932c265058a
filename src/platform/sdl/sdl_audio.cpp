// Desktop voices: the eight channels of SDL2_mixer on one 22050 Hz mono
// signed 16-bit output, so a buffer reaches the device as its own samples.
//
// The output is opened with the first voice and closed with the last. When
// it cannot be opened (no sound card, no audio driver) every voice fails to
// open and the game is silent; one line on stderr says why.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "platform/platform.h"

namespace {

constexpr int kMixerBufferSamples = 512;  // per device callback

enum class Output { Closed, Open, Failed };

struct AudioState {
  Output output = Output::Closed;
  bool open[kVoiceCount] = {};
  // Chunks only point at the caller's samples; freeing one frees no sample.
  Mix_Chunk* chunk[kVoiceCount] = {};
};

AudioState audio;

bool validVoice(int v) { return v >= 0 && v < kVoiceCount; }

bool openOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "Feltwick: no sound: %s\n", SDL_GetError());
    return false;
  }
  // No allowed changes: SDL converts for the hardware if it must, and the
  // mixer sees exactly our format.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 1, kMixerBufferSamples, nullptr, 0) != 0) {
    std::fprintf(stderr, "Feltwick: no sound: %s\n", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  if (Mix_AllocateChannels(kVoiceCount) != kVoiceCount) {
    std::fprintf(stderr, "Feltwick: no sound: %d mixer channels unavailable\n", kVoiceCount);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

void closeOutput() {
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio.output = Output::Closed;
}

void freeChunk(int v) {
  if (audio.chunk[v] == nullptr) return;
  // Also halts the channel if it still plays this chunk.
  Mix_FreeChunk(audio.chunk[v]);
  audio.chunk[v] = nullptr;
}

}  // namespace

bool platformVoiceOpen(int v) {
  if (!validVoice(v)) return false;
  if (audio.open[v]) return true;
  // One attempt per round of opening, which starts at voice 0: a failed
  // output is not retried (nor reported again) for voices 1 to 7.
  if (audio.output == Output::Failed && v == 0) audio.output = Output::Closed;
  if (audio.output == Output::Closed) audio.output = openOutput() ? Output::Open : Output::Failed;
  if (audio.output != Output::Open) return false;
  audio.open[v] = true;
  return true;
}

void platformVoiceStart(int v, const int16_t* samples, int count) {
  if (!validVoice(v) || !audio.open[v]) return;
  // A start without a release would otherwise lose the chunk.
  freeChunk(v);
  if (samples == nullptr || count <= 0) return;
  // The mixer only reads the samples; the cast is for its old signature.
  Uint8* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples));
  audio.chunk[v] = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(count) * 2u);
  if (audio.chunk[v] == nullptr) return;
  Mix_PlayChannel(v, audio.chunk[v], 0);
}

bool platformVoiceDone(int v) {
  if (!validVoice(v) || !audio.open[v]) return true;
  return Mix_Playing(v) == 0;
}

void platformVoiceRelease(int v) {
  if (validVoice(v) && audio.open[v]) freeChunk(v);
}

void platformVoiceReset(int v) {
  if (validVoice(v) && audio.open[v]) Mix_HaltChannel(v);
}

void platformVoiceClose(int v) {
  if (!validVoice(v) || !audio.open[v]) return;
  Mix_HaltChannel(v);
  freeChunk(v);
  audio.open[v] = false;
  for (bool open : audio.open) {
    if (open) return;
  }
  closeOutput();
}
