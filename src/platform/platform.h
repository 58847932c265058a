// platform: the one seam between the game and the outside world.
//
// The core (src/state .. src/app) calls only these functions; a backend
// implements them: sdl/ for the desktop game, win32/ for Windows, web/ for
// the browser and headless/ for tests and tools (scripted clock, keys and
// events; captured text, questions and sounds). Input goes the other way: a
// backend turns its events into the platform-neutral calls of app/input.h,
// and its main calls runGame there (the web calls startGame, then
// runIteration once per animation frame). A backend includes this header,
// its sibling folders of platform/ (text/, shrink/, stretch/, fit/), app/input.h and the
// table's constants and helpers (state/table.h, state/helpers.h) and the
// screen places input agrees on (state/layout.h), nothing else of the game.
#pragma once

#include <cstdint>

// ---- Window and presentation ------------------------------------------------

// Creates the window (hidden), titled, with a client area of w x h pixels
// as a desktop at 100 % shows it, centred on the screen: a desktop backend
// multiplies it by the desktop's scale and makes it smaller, in proportion,
// until it fits the usable area. icon is a square 0x00RRGGBB image with its own
// alpha mask (0 = transparent pixel), or null. Returns false when no window
// can be opened, after one line on stderr that says why. Called once on
// the desktop; on the web again for each new run on the same page.
bool platformCreateWindow(const char* title, int w, int h,
                          const uint32_t* iconPixels, const uint8_t* iconAlpha,
                          int iconSize);

// Shows the window created above.
void platformShowWindow();

// Current client-area size in the units of mouse coordinates; 0 x 0 while
// minimized.
void platformClientSize(int* w, int* h);

// How one present maps the back buffer into the client area.
struct PresentPlan {
  int clientW, clientH;  // client area, px
  float scale;           // client px per back-buffer px
  int offX, offY;        // top-left of the image in the client area
  int dw, dh;            // image size in the client area
  bool oneToOne;         // plain 1:1 copy at (0, 0)
  bool barsX;            // black bars left and right
  bool barsY;            // black bars above and below
  bool skip;             // minimized: present nothing
  // Where the back buffer may differ from the pixels of the last call, one
  // word per row: bit b stands for pixels [kChangedBlockW * b,
  // kChangedBlockW * (b + 1)) of the row. A pixel outside the marked blocks
  // is as the last call had it. Null: any pixel may differ.
  const uint64_t* changedBlocks = nullptr;
  // The widest pixel loops the present may run: 8, 4 or 1 lanes (the game's
  // lanes setting, which the processor allows).
  int lanes = 1;
};
constexpr int kChangedBlockW = 32;

// Memory the backend can present without a copy (a DIB section, say), for
// the game to draw its frames into: 1100 x 740 0x00RRGGBB pixels, rows 4400
// bytes apart, valid until the program ends. Called right after each
// platformCreateWindow that succeeds. nullptr when the backend has none: the
// game then keeps drawing into its own storage, and platformPresent copies
// from there. The backend never writes it: the game keeps the last frame in
// it while nothing changes, and presents it again from there.
uint32_t* platformBackBufferMemory();

// Copies the 1100 x 740 0x00RRGGBB back buffer into the window as planned
// (pixels is the memory platformBackBufferMemory gave, when it gave any).
// Called only when there is something new to show (a new frame, another
// client area, the window uncovered or back from minimized): between two
// calls the window must go on showing the last one.
void platformPresent(const uint32_t* pixels, const PresentPlan& plan);

// Delivers every pending event to the input calls of app/input.h.
void platformPumpEvents();

// Keeps mouse events coming while a button is held outside the window.
void platformCaptureMouse(bool capture);

// ---- Live keyboard state ------------------------------------------------------

enum class HeldKey { Shift, Ctrl, Left, Right };
bool platformKeyHeld(HeldKey key);

// ---- Modal Yes/No question ------------------------------------------------------

// Whether the platform has a modal question box of its own. Without one the
// game draws the question in its window, as a state of its main loop (the
// iterations show it and take its answer while the game stands still);
// platformAskYesNo is then not called.
bool platformHasNativeQuestionBox();

// Asks a Yes/No question in the platform's modal box with a question icon.
// True on Yes.
bool platformAskYesNo(const char* title, const char* text);

// ---- Clipboard and the page ------------------------------------------------------

// Puts a line of text on the system clipboard; false where there is none.
bool platformSetClipboardText(const char* text);
// The clipboard's text into out (size bytes, always terminated, cut to fit);
// its length, or -1 when the clipboard is empty, holds no text or cannot be
// read now (a browser reads it only through its paste event).
int platformGetClipboardText(char* out, int size);
// A shot's replay ended at this table hash (16 hex digits): the web page
// shows it on its body as data-shot-hash; elsewhere it is only noted.
void platformShotReplayed(const char* hashHex);

// ---- Text --------------------------------------------------------------------

// Draws one line of text into the 1100 x 740 back buffer with a transparent
// background, vertically centred in the half-open rectangle (left, top,
// right, bottom): align 0 left, 1 centre, anything else right. font is an
// index into the game's five fonts, colour 0xRRGGBB. No shadow: the caller
// draws it. Returns where it may have changed pixels, within the rectangle
// (a centred line changes only its own columns of a wide box); empty
// (right <= left) when nowhere. lanes is the widest blend it may run (8, 4
// or 1 pixels at a time, as the frame's canvas is handed); lanes of the ink
// is the widest that ran (0 when nothing was blended).
struct TextInk {
  int left, top, right, bottom;
  int lanes;
};
TextInk platformDrawText(uint32_t* pixels, int left, int top, int right,
                         int bottom, int align, int font, uint32_t colour,
                         const char* text, int lanes);

// ---- Sound voices ---------------------------------------------------------------

constexpr int kVoiceCount = 8;
constexpr int kSampleRate = 22050;  // Hz, mono, signed 16-bit

// Opens voice v (0..7) for 22050 Hz mono 16-bit playback; false on failure.
bool platformVoiceOpen(int v);
// Starts count samples on voice v; the samples must outlive the playback.
void platformVoiceStart(int v, const int16_t* samples, int count);
// True once the buffer last started on v has finished playing.
bool platformVoiceDone(int v);
// Releases the buffer last started on v (before reuse or at shut-down).
void platformVoiceRelease(int v);
// Stops playback on v at once.
void platformVoiceReset(int v);
// Closes voice v.
void platformVoiceClose(int v);

// ---- Clock -------------------------------------------------------------------

// Monotonic high-resolution time in seconds.
double platformSeconds();
// Sleeps for about ms milliseconds.
void platformSleepMs(int ms);
