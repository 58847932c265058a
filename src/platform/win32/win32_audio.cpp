// Eight wave-out voices, each its own device handle on the wave mapper with
// one buffer header: 22050 Hz mono signed 16-bit, so a buffer reaches the
// device as its own samples. A voice that does not open stays silent; with
// no sound device at all the game is silent.
#include <windows.h>
#include <mmsystem.h>

#include "platform/platform.h"

namespace {

struct Channel {
  HWAVEOUT device = nullptr;
  WAVEHDR header{};
  bool prepared = false;  // the header is prepared with the device
};

Channel channels[kVoiceCount];

bool validVoice(int v) { return v >= 0 && v < kVoiceCount && channels[v].device != nullptr; }

void unprepare(Channel& voice) {
  if (!voice.prepared) return;
  if (waveOutUnprepareHeader(voice.device, &voice.header, sizeof voice.header) ==
      WAVERR_STILLPLAYING) {
    waveOutReset(voice.device);
    waveOutUnprepareHeader(voice.device, &voice.header, sizeof voice.header);
  }
  voice.prepared = false;
}

}  // namespace

bool platformVoiceOpen(int v) {
  if (v < 0 || v >= kVoiceCount) return false;
  if (channels[v].device != nullptr) return true;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = kSampleRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = kSampleRate * 2;
  HWAVEOUT device = nullptr;
  if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    return false;
  }
  channels[v].device = device;
  return true;
}

void platformVoiceStart(int v, const int16_t* samples, int count) {
  if (!validVoice(v)) return;
  Channel& voice = channels[v];
  // A start without a release would otherwise leave the header prepared.
  unprepare(voice);
  if (samples == nullptr || count <= 0) return;
  voice.header = WAVEHDR{};
  // The device only reads the samples; the cast is for the header's type.
  voice.header.lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(samples));
  voice.header.dwBufferLength = static_cast<DWORD>(count) * 2u;
  if (waveOutPrepareHeader(voice.device, &voice.header, sizeof voice.header) != MMSYSERR_NOERROR) {
    return;
  }
  voice.prepared = true;
  // A header the device did not take is never marked done: the voice would
  // count as playing for ever.
  if (waveOutWrite(voice.device, &voice.header, sizeof voice.header) != MMSYSERR_NOERROR) {
    unprepare(voice);
  }
}

bool platformVoiceDone(int v) {
  if (!validVoice(v) || !channels[v].prepared) return true;
  return (channels[v].header.dwFlags & WHDR_DONE) != 0;
}

void platformVoiceRelease(int v) {
  if (validVoice(v)) unprepare(channels[v]);
}

void platformVoiceReset(int v) {
  if (validVoice(v)) waveOutReset(channels[v].device);
}

void platformVoiceClose(int v) {
  if (!validVoice(v)) return;
  Channel& voice = channels[v];
  waveOutReset(voice.device);
  unprepare(voice);
  waveOutClose(voice.device);
  voice = Channel{};
}
