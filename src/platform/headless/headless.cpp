// The headless backend: the platform seam with a scripted clock and input
// and captured output, for tests and tools.
#include "platform/headless/headless.h"

#include <cstdio>
#include <cstring>
#include <deque>

#include "state/table.h"

namespace {

// Keeps everything the backend knows in one HeadlessState, which both halves of the code share.
// The headless functions script it (time, keys, events, answers, client size, voice failures) and
// read back what was captured. The platform functions answer the game from that script and record
// its requests, opening no window and playing no sound. Time moves only through setTime,
// advanceTime, platformSleepMs or a reset, and a started voice plays until finishVoice, a voice
// reset or a full reset ends it.
struct VoiceState {
  bool failOpen = false;
  bool open = false;
  bool playing = false;
  int releases = 0;
  int resets = 0;
  int closes = 0;
};

struct HeadlessState {
  double now = 0.0;
  std::vector<int> sleeps;
  // Indexed by the HeldKey value, Shift = 0 to Right = 3, so a new key needs a larger array.
  bool keys[4] = {};
  std::deque<std::function<void()>> events;
  std::deque<bool> answers;
  std::vector<headless::Question> questions;
  bool nativeQuestionBox = true;
  bool captured = false;
  int clientW = kTableW;
  int clientH = kTableH;
  bool displayAvailable = true;
  bool created = false;
  bool shown = false;
  headless::WindowRequest window;
  std::vector<PresentPlan> presents;
  std::vector<headless::TextCall> texts;
  headless::TextRasterizer rasterizer = nullptr;
  VoiceState voices[kVoiceCount];
  std::vector<headless::VoiceStart> starts;
  bool clipboardHasText = false;
  std::string clipboard;
  std::vector<std::string> shotHashes;
};

// Built on first use, then the same object for the whole run. The references the getters return
// point into it, so they show later captures, but references to single elements may dangle once a
// vector grows or is cleared.
HeadlessState& state() {
  static HeadlessState s;
  return s;
}

// Guards every index into voices: for a number outside 0..kVoiceCount - 1 the setters do nothing
// and the queries give false or 0.
bool validVoice(int v) { return v >= 0 && v < kVoiceCount; }

}  // namespace

namespace headless {

// Assigning a fresh value restores every default at once, so a new field is covered as long as it
// has an initialiser.
void reset() { state() = HeadlessState(); }

void setTime(double seconds) { state().now = seconds; }
void advanceTime(double seconds) { state().now += seconds; }
const std::vector<int>& sleeps() { return state().sleeps; }

void setKeyHeld(HeldKey key, bool held) { state().keys[static_cast<int>(key)] = held; }
void queueEvent(std::function<void()> event) { state().events.push_back(std::move(event)); }
void queueAnswer(bool yes) { state().answers.push_back(yes); }
const std::vector<Question>& questions() { return state().questions; }
void setNativeQuestionBox(bool native) { state().nativeQuestionBox = native; }
bool mouseCaptured() { return state().captured; }

void setClipboard(const std::string& text) {
  state().clipboard = text;
  state().clipboardHasText = true;
}
bool clipboardHasText() { return state().clipboardHasText; }
const std::string& clipboard() { return state().clipboard; }
const std::vector<std::string>& shotHashes() { return state().shotHashes; }

void setClientSize(int w, int h) {
  state().clientW = w;
  state().clientH = h;
}
bool windowCreated() { return state().created; }
bool windowShown() { return state().shown; }
const WindowRequest& windowRequest() { return state().window; }
void setDisplayAvailable(bool available) { state().displayAvailable = available; }
const std::vector<PresentPlan>& presents() { return state().presents; }

std::vector<TextCall>& textCalls() { return state().texts; }
void clearTextCalls() { state().texts.clear(); }
void setTextRasterizer(TextRasterizer rasterizer) { state().rasterizer = rasterizer; }

// The setting lasts until it is changed or reset, and does not close a voice that is already open.
void setVoiceOpenFails(int v, bool fails) {
  if (validVoice(v)) state().voices[v].failOpen = fails;
}
bool voiceOpen(int v) { return validVoice(v) && state().voices[v].open; }
bool voicePlaying(int v) { return validVoice(v) && state().voices[v].playing; }
void finishVoice(int v) {
  if (validVoice(v)) state().voices[v].playing = false;
}
const std::vector<VoiceStart>& voiceStarts() { return state().starts; }
int voiceReleases(int v) { return validVoice(v) ? state().voices[v].releases : 0; }
int voiceResets(int v) { return validVoice(v) ? state().voices[v].resets : 0; }
int voiceCloses(int v) { return validVoice(v) ? state().voices[v].closes : 0; }

}  // namespace headless

bool platformCreateWindow(const char* title, int w, int h, const uint32_t*, const uint8_t*,
                          int iconSize) {
  HeadlessState& s = state();
  if (!s.displayAvailable) {
    std::fprintf(stderr, "Feltwick: no display available, cannot open the game window\n");
    return false;
  }
  s.created = true;
  s.window.title = title;
  // The requested size is only recorded: platformClientSize goes on giving the default or what
  // setClientSize set.
  s.window.w = w;
  s.window.h = h;
  s.window.iconSize = iconSize;
  return true;
}

uint32_t* platformBackBufferMemory() { return nullptr; }

void platformShowWindow() { state().shown = true; }

void platformClientSize(int* w, int* h) {
  *w = state().clientW;
  *h = state().clientH;
}

// The plan is copied, but its changedBlocks pointer still refers to the caller's words, which may
// have changed by the time a test looks.
void platformPresent(const uint32_t*, const PresentPlan& plan) { state().presents.push_back(plan); }

void platformPumpEvents() {
  HeadlessState& s = state();
  // Events queued by an event run at the next pump, as a real queue would.
  std::deque<std::function<void()>> pending;
  // Swapping the queue out also keeps the loop's iterators valid when an event queues another. A
  // reset called by an event does not drop the rest of this batch.
  pending.swap(s.events);
  for (auto& event : pending) event();
}

void platformCaptureMouse(bool capture) { state().captured = capture; }

bool platformKeyHeld(HeldKey key) { return state().keys[static_cast<int>(key)]; }

bool platformHasNativeQuestionBox() { return state().nativeQuestionBox; }

bool platformSetClipboardText(const char* text) {
  headless::setClipboard(text);
  return true;
}

int platformGetClipboardText(char* out, int size) {
  const HeadlessState& s = state();
  // Empty text that was set counts as text and gives 0; only a clipboard never set, or no room for
  // the terminator, gives -1.
  if (!s.clipboardHasText || size <= 0) return -1;
  // One byte is kept for the terminator: with size 5, "feltwick" gives n = 4, "felt" and a return
  // of 4.
  const int n = static_cast<int>(s.clipboard.size()) < size - 1 ? static_cast<int>(s.clipboard.size())
                                                                : size - 1;
  std::memcpy(out, s.clipboard.data(), static_cast<size_t>(n));
  out[n] = '\0';
  return n;
}

void platformShotReplayed(const char* hashHex) { state().shotHashes.push_back(hashHex); }

bool platformAskYesNo(const char* title, const char* text) {
  HeadlessState& s = state();
  // Recorded before the answer is looked up, so a question that falls back to No is captured too.
  s.questions.push_back({title, text});
  if (s.answers.empty()) return false;
  bool yes = s.answers.front();
  s.answers.pop_front();
  return yes;
}

TextInk platformDrawText(uint32_t* pixels, int left, int top, int right, int bottom, int align,
                         int font, uint32_t colour, const char* text, int lanes) {
  HeadlessState& s = state();
  // Recorded first, so text is captured whether or not a rasterizer draws it.
  s.texts.push_back({text, left, top, right, bottom, align, font, colour});
  if (s.rasterizer) {
    return s.rasterizer(pixels, left, top, right, bottom, align, font, colour, text, lanes);
  }
  // Right equals left and bottom equals top: an empty rectangle, which tells the caller no pixel
  // changed.
  return {left, top, left, top, 0};
}

bool platformVoiceOpen(int v) {
  if (!validVoice(v)) return false;
  VoiceState& voice = state().voices[v];
  if (voice.failOpen) return false;
  voice.open = true;
  return true;
}

void platformVoiceStart(int v, const int16_t* samples, int count) {
  if (!validVoice(v)) return;
  state().voices[v].playing = true;
  // Only the pointer is kept, so the samples must still exist when a test reads them through
  // voiceStarts.
  state().starts.push_back({v, samples, count});
}

bool platformVoiceDone(int v) { return validVoice(v) && !state().voices[v].playing; }

// Only counts: a voice that is playing stays so, unlike with platformVoiceReset.
void platformVoiceRelease(int v) {
  if (validVoice(v)) state().voices[v].releases++;
}

void platformVoiceReset(int v) {
  if (!validVoice(v)) return;
  state().voices[v].playing = false;
  state().voices[v].resets++;
}

void platformVoiceClose(int v) {
  if (!validVoice(v)) return;
  state().voices[v].open = false;
  state().voices[v].closes++;
}

double platformSeconds() { return state().now; }

void platformSleepMs(int ms) {
  state().sleeps.push_back(ms);
  // Returns at once and moves the scripted clock instead: 250 ms adds 0.25 s, so a loop waiting on
  // platformSeconds makes progress.
  state().now += ms / 1000.0;
}
