// The eight voices on Web Audio: each sound buffer becomes a 22050 Hz mono
// AudioBuffer once (the bank is made at start-up and never changes) and a
// start plays it through a new source node. Browsers let audio start only
// after a gesture, so the context is made on the first key or click; until
// then, and on a page without Web Audio, a started sound is done at once
// and nothing is heard.
#include <emscripten/emscripten.h>

#include "platform/platform.h"

namespace {

EM_JS(int, jsAudioAvailable, (), {
  if (!Module.feltwickAudio) {
    const Ctor = window.AudioContext || window.webkitAudioContext;
    Module.feltwickAudio = {Ctor: Ctor, ctx: null, buffers: new Map(), voices: []};
    Module.feltwickAudioGesture = () => {
      const a = Module.feltwickAudio;
      if (!a.Ctor || a.closed) return;
      try {
        if (!a.ctx) a.ctx = new a.Ctor();
        if (a.ctx.state === 'suspended') a.ctx.resume();
      } catch (err) {
        a.Ctor = null;  // no audio on this page
      }
    };
  }
  return Module.feltwickAudio.Ctor ? 1 : 0;
});

EM_JS(void, jsVoiceStart, (int v, const int16_t* samples, int count), {
  const a = Module.feltwickAudio;
  const voice = (a.voices[v] = a.voices[v] || {source: null, done: true});
  voice.done = true;
  if (!a.ctx || a.ctx.state !== 'running' || count <= 0) return;
  const key = samples + ':' + count;
  let buffer = a.buffers.get(key);
  if (!buffer) {
    buffer = a.ctx.createBuffer(1, count, 22050);
    const out = buffer.getChannelData(0);
    const first = samples >> 1;
    for (let i = 0; i < count; ++i) out[i] = HEAP16[first + i] / 32768;
    a.buffers.set(key, buffer);
  }
  const source = a.ctx.createBufferSource();
  source.buffer = buffer;
  source.connect(a.ctx.destination);
  voice.source = source;
  voice.done = false;
  source.onended = () => {
    if (voice.source === source) voice.done = true;
  };
  source.start();
});

EM_JS(int, jsVoiceDone, (int v), {
  const a = Module.feltwickAudio;
  const voice = a.voices[v];
  if (!voice || voice.done) return 1;
  // A context suspended again (the tab in the background) finishes nothing.
  if (!a.ctx || a.ctx.state !== 'running') return 1;
  return 0;
});

EM_JS(void, jsVoiceStop, (int v), {
  const voice = Module.feltwickAudio.voices[v];
  if (!voice || !voice.source) return;
  try {
    voice.source.stop();
  } catch (err) {
  }
  voice.source.disconnect();
  voice.source = null;
  voice.done = true;
});

bool open[kVoiceCount] = {};

bool validVoice(int v) { return v >= 0 && v < kVoiceCount; }

}  // namespace

bool platformVoiceOpen(int v) {
  if (!validVoice(v) || !jsAudioAvailable()) return false;
  open[v] = true;
  return true;
}

void platformVoiceStart(int v, const int16_t* samples, int count) {
  if (!validVoice(v) || !open[v] || samples == nullptr) return;
  jsVoiceStart(v, samples, count);
}

bool platformVoiceDone(int v) { return !validVoice(v) || !open[v] || jsVoiceDone(v) != 0; }

// The source node lets go of the buffer by itself once it has played.
void platformVoiceRelease(int v) {
  if (validVoice(v) && open[v] && jsVoiceDone(v)) jsVoiceStop(v);
}

void platformVoiceReset(int v) {
  if (validVoice(v) && open[v]) jsVoiceStop(v);
}

void platformVoiceClose(int v) {
  if (!validVoice(v) || !open[v]) return;
  jsVoiceStop(v);
  open[v] = false;
}
