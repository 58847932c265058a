// Desktop voices: eight voices mixed by the game's own audio callback into
// one 22050 Hz mono signed 16-bit output, so a buffer reaches the device as
// its own samples, and overlapping ones as their sum.
//
// The output is opened with the first voice and closed with the last. When
// it cannot be opened (no sound card, no audio driver) every voice fails to
// open and the game is silent; one line on stderr says why.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int kCallbackSamples = 512;  // per device callback

enum class Output { Closed, Open, Failed };

// What the callback reads; changed only with the device locked.
struct Voice {
  const int16_t* samples = nullptr;  // the caller's buffer, never copied
  int count = 0;
  int next = 0;                      // next sample to play
  bool playing = false;
};

struct AudioState {
  Output output = Output::Closed;
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec obtained{};
  bool open[kVoiceCount] = {};
  Voice voice[kVoiceCount];
};

AudioState audio;

bool validVoice(int v) { return v >= 0 && v < kVoiceCount; }

// The device's thread: the sum of every playing voice, clipped to 16 bits;
// a voice that reaches its end stops and counts as done.
void mixVoices(void*, Uint8* stream, int bytes) {
  auto* out = reinterpret_cast<int16_t*>(stream);
  const int n = bytes / 2;
  for (int i = 0; i < n; ++i) {
    int sum = 0;
    for (Voice& v : audio.voice) {
      if (!v.playing) continue;
      sum += v.samples[v.next++];
      if (v.next >= v.count) v.playing = false;
    }
    out[i] = static_cast<int16_t>(sum > 32767 ? 32767 : (sum < -32768 ? -32768 : sum));
  }
}

#if defined(__linux__)
void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card ALSA writes its own lines ("ALSA lib ...") before
// the game's one; they say nothing a player can act on, so they are kept
// for FELTWICK_DEBUG=1. SDL loads ALSA itself: the handler goes into that
// same copy, which stays loaded.
void quietAlsa() {
#if defined(__linux__)
  static bool done = false;
  if (done) return;
  done = true;
  const char* debug = SDL_getenv("FELTWICK_DEBUG");
  if (debug != nullptr && std::strcmp(debug, "1") == 0) return;
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(ignoreAlsa);
#endif
}

bool openOutput() {
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    sdl::say("Feltwick: no sound: %s", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kCallbackSamples;
  want.callback = mixVoices;
  // No allowed changes: SDL converts for the hardware if it must, and the
  // callback always writes exactly our format.
  audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &audio.obtained, 0);
  if (audio.device == 0) {
    sdl::say("Feltwick: no sound: %s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(audio.device, 0);
  return true;
}

void closeOutput() {
  SDL_CloseAudioDevice(audio.device);
  audio.device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio.output = Output::Closed;
}

void stop(int v) {
  SDL_LockAudioDevice(audio.device);
  audio.voice[v] = Voice{};
  SDL_UnlockAudioDevice(audio.device);
}

}  // namespace

namespace sdl {

bool audioOutputFormat(SDL_AudioSpec* format) {
  if (audio.output != Output::Open) return false;
  *format = audio.obtained;
  return true;
}

void lockVoices() {
  if (audio.output == Output::Open) SDL_LockAudioDevice(audio.device);
}

void unlockVoices() {
  if (audio.output == Output::Open) SDL_UnlockAudioDevice(audio.device);
}

}  // namespace sdl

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
  Voice started{};
  if (samples != nullptr && count > 0) started = Voice{samples, count, 0, true};
  SDL_LockAudioDevice(audio.device);
  audio.voice[v] = started;
  SDL_UnlockAudioDevice(audio.device);
}

bool platformVoiceDone(int v) {
  if (!validVoice(v) || !audio.open[v]) return true;
  SDL_LockAudioDevice(audio.device);
  const bool done = !audio.voice[v].playing;
  SDL_UnlockAudioDevice(audio.device);
  return done;
}

// Nothing is held for a buffer beyond the voice itself: releasing forgets it.
void platformVoiceRelease(int v) {
  if (validVoice(v) && audio.open[v]) stop(v);
}

void platformVoiceReset(int v) {
  if (validVoice(v) && audio.open[v]) stop(v);
}

void platformVoiceClose(int v) {
  if (!validVoice(v) || !audio.open[v]) return;
  stop(v);
  audio.open[v] = false;
  for (bool open : audio.open) {
    if (open) return;
  }
  closeOutput();
}
