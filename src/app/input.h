// The game's entry points for a backend: the program's body, and the
// platform-neutral input a backend turns its window events into. The input
// calls only change game and app; nothing is drawn here. Together with
// platform/platform.h this is all a backend sees of the game, so it
// includes nothing else.
#pragma once

// Start-up, the main loop and shut-down over the platform seam; returns the
// process exit status (0, or 1 when no window can be opened). It is the loop
// over startGame, runIteration and shutDownGame, paced to 15 ms.
int runGame();

// Start-up: the globals reset, the icon, the window (false, with one line on
// stderr, when none can be opened), the back buffer, the table background,
// the voices and the sound bank, game cleared, the menu drawn, the window
// shown and the menu presented, the frame clock started.
bool startGame();
// One iteration of the main loop: drains the events, measures the frame
// time since the previous iteration started (capped), updates the game in a
// match, renders and presents. False once the loop is to end (Esc in the
// menu, the window closed). A backend called once per display frame runs
// this alone and never sleeps.
bool runIteration();
// Shut-down: the voices stopped and closed.
void shutDownGame();

enum class Key {
  Other,
  Num1, Num2, Num3, Num4,
  Escape, Enter, Space,
  A, C, H, M, S, X,
  N, Y,  // answer a question box drawn by the game
  PageUp, PageDown,  // the power a step up or down, for a shot without holding
  L,  // the ball labels on and off
  Num5,              // the practice table, from the menu
  U, Backspace,      // retry the last shot
  R, Q,              // replay the last shot (Shift: the break); a quarter of the speed
  V,                 // with Ctrl: open a shot code from the clipboard (Ctrl+C copies one)
  T, P, K,           // practice: arrange the table; put a potted ball back; clear the reds
  Tab,               // while arranging: pick up the next ball
  Left, Right, Up, Down,  // while arranging: move the ball picked up (they also aim, held)
};

// firstPress is false for an auto-repeat of a held key.
void onKeyDown(Key key, bool firstPress);
void onKeyUp(Key key);
// Client-area coordinates, as the window reports them (signed 16-bit).
void onMouseMove(int x, int y);
void onLeftButtonDown(int x, int y);
void onLeftButtonUp(int x, int y);
// A pointer put down at (x, y) without travelling there (a finger on a
// touch screen): a mouse move to that point, except that with Shift held
// (fine aim) the cue does not turn; the point's angle only starts the next
// fine turn, so the cue turns by how the finger moves from there.
void onPointerPlaced(int x, int y);
void onRightButtonDown();
// The mouse wheel turned by whole notches, positive away from the player:
// each notch sets the power a step up (or down, when negative), as PageUp
// and PageDown do.
void onWheel(int notches);
void onFocusLost();

// ---- Fingers ----------------------------------------------------------------------
//
// A touch screen's own rules, beside the mouse's: the cue turns by how far
// a finger travels, never toward it, and the power is set by where a finger
// rests on a power control, so the same place gives the same strike.

// A finger plays (the page's touch controls show): the screens speak of
// touches. Off again for a mouse.
void onTouchWords(bool on);
// A finger lifted where it went down, at client (x, y); slop: client px it
// may miss a ball by. Answers a question's button, picks a menu row, closes
// the help, places the cue ball in hand at the D's nearest free place, or
// aims straight at the centre of the object ball tapped.
void onTap(int x, int y, int slop);
// A finger on the table at client (x, y) that travelled (dx, dy) hundredths
// of a CSS px since it last reported (0, 0 when it goes down). It turns the
// cue by its travel across the aim, at most 0.1 degree per CSS px (a tenth
// of that with fine aim); with the cue ball in hand, its shadow follows (a
// tap places the ball; a drag alone places nothing).
void onTouchMove(int x, int y, int dx, int dy);
// Turns the cue by steps of 0.05 degree (a tenth of that with fine aim);
// steps < 0 turn it anticlockwise.
void onAimNudge(int steps);

// The power control's places: 0 at its start, kPowerPositions at its end.
constexpr int kPowerPositions = 1000;
// The power a place of the control gives: nothing below a twentieth of the
// way; from there to 0.62 of the way the soft shots, from one that just
// rolls to one that rolls just past the far cushion from the D (0.16), their
// stopping distance growing about evenly; the rest quickening to full power.
float powerAtPosition(int position);
// A finger rests on the power control at position: the human to play
// charges to powerAtPosition, the power bar showing it; no growth with time.
void onPowerSet(int position);
// The finger let go of the control: the strike (the release rule).
void onPowerRelease();
// The window's close button: the loop ends after this iteration.
void onCloseRequested();
// The window was uncovered: show the last frame again without rendering.
void onExposed();

// What on-screen controls show and offer, read after an iteration: the
// screen, the switches' states and which actions would do something now.
struct ControlsView {
  bool inGame;        // a match is shown (false: the main menu)
  bool frameOver;     // the FRAME OVER panel
  bool helpVisible;
  bool humanAiming;   // the human to play may aim, charge and concede
  bool charging;      // a power charge is building
  int guideMode;      // 0 off, 1 line, 2 full
  bool soundEnabled;
  float spinSide;     // the spin setting, as the widget shows it
  float spinTop;
  bool questionOpen;  // a Yes/No question drawn in the window waits for its answer
  int powerSteps;     // the power set without holding, in twentieths (1..20); 0 none
  bool ballLabels;    // the balls carry their values and are named in words
  // What changed in the game, in words for a screen reader, each change
  // once: the latest announcement and how many were made since start-up
  // (a new one when the count moves).
  const char* announcement;
  int announcements;
  bool practice;      // a practice table: arranging may be offered
  bool canArrange;    // arranging may be switched on now
  bool arranging;     // the table is being arranged
  bool canRetry;      // a retry would do something now
  bool canReplay;     // a replay would do something now
  bool replaying;     // a replay is playing (a tap ends it)
  bool hasShot;       // a shot to share was played
  float power;        // the charge, 0..1, while charging
  bool powerByPosition;  // the charge is set by the power control
  float aimAngle;     // rad, where the cue points
  // What the scoreboard says, for a page's own type.
  char names[2][24];
  int score[2];
  int framesWon[2];
  int currentPlayer;  // 0 or 1
  int currentBreak;
  char ballOn[16];    // "red", "a colour", "yellow" .. "black"; empty at FRAME OVER
  char message[200];  // the message line
  bool messageIsFoul;
};
ControlsView controlsView();

// A shot code from outside (the page's address or a paste): checked,
// replayed and opened on a practice table, or refused with one line in the
// frame and nothing else changed. len bytes of text, no terminator needed.
bool openShotCodeText(const char* text, int len);
// The last shot's code into out (size bytes, at least 293); its length, 0
// when there is none.
int lastShotCodeText(char* out, int size);
