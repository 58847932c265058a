// Control of the headless backend from tests and tools: a scripted clock,
// live key state, scripted events and question answers, and captures of
// everything the game asked the platform to do.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace headless {

// Back to a fresh machine: time 0, no keys held, nothing queued or
// captured, every voice able to open, client area 1100 x 740.
void reset();

// ---- Clock ----------------------------------------------------------------
void setTime(double seconds);
void advanceTime(double seconds);
// Milliseconds asked of platformSleepMs, in order; each sleep also moves
// the clock on by that much.
const std::vector<int>& sleeps();

// ---- Keys, events, questions ----------------------------------------------
void setKeyHeld(HeldKey key, bool held);
// Runs at the next platformPumpEvents, in order.
void queueEvent(std::function<void()> event);
// Answers for the coming questions, first queued first; with none queued a
// question is answered No.
void queueAnswer(bool yes);
struct Question {
  std::string title;
  std::string text;
};
const std::vector<Question>& questions();
// Whether the backend reports a question box of its own (it does unless
// told otherwise); without one the game asks in its window, driven by
// queued events.
void setNativeQuestionBox(bool native);
// Whether the mouse is captured now.
bool mouseCaptured();

// ---- Clipboard and the page ------------------------------------------------
// What the clipboard holds (reset: nothing, -1 to the game); setClipboard
// puts text there as the player would.
void setClipboard(const std::string& text);
bool clipboardHasText();
const std::string& clipboard();
// Every hash a replay reported, in order.
const std::vector<std::string>& shotHashes();

// ---- Window -------------------------------------------------------------
void setClientSize(int w, int h);
bool windowCreated();
bool windowShown();
struct WindowRequest {
  std::string title;
  int w = 0, h = 0;
  int iconSize = 0;
};
const WindowRequest& windowRequest();
// When false, platformCreateWindow fails (no display).
void setDisplayAvailable(bool available);
// Every present, in order.
const std::vector<PresentPlan>& presents();

// ---- Text ----------------------------------------------------------------
struct TextCall {
  std::string text;
  int left, top, right, bottom;
  int align;
  int font;
  uint32_t colour;  // 0xRRGGBB
};
std::vector<TextCall>& textCalls();
void clearTextCalls();
// Text is only recorded unless a rasterizer is set (tools set one to make
// pictures with real glyphs); without one nothing is drawn.
using TextRasterizer = TextInk (*)(uint32_t* pixels, int left, int top, int right, int bottom,
                                   int align, int font, uint32_t colour, const char* text,
                                   int lanes);
void setTextRasterizer(TextRasterizer rasterizer);

// ---- Voices ----------------------------------------------------------------
struct VoiceStart {
  int voice;
  const int16_t* samples;
  int count;
};
// When set, opening voice v fails.
void setVoiceOpenFails(int v, bool fails);
bool voiceOpen(int v);
bool voicePlaying(int v);
// The device finishes the buffer playing on v.
void finishVoice(int v);
const std::vector<VoiceStart>& voiceStarts();
int voiceReleases(int v);
int voiceResets(int v);
int voiceCloses(int v);

}  // namespace headless
