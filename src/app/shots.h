// app/shots: what the game keeps of the shots played (the last break's
// starts), and what it does with them: retry, the instant replay, the
// practice table's arranging, and shot codes in and out of the clipboard
// or the page's address. The live records are touched only by a retry,
// an arrangement or a code opened; a replay runs on a record of its own.
#pragma once

#include <cstdint>

#include "physics/physics.h"
#include "rules/referee.h"
#include "state/state.h"

constexpr int kBreakShots = 48;  // shots kept; a maximum break takes 36 or so

// The starts of the frame's last shots, oldest first; the last entry is the
// last shot played (the computer's too). The last break is the run from the
// last shot struck with no break in progress. Full, the oldest goes.
struct ShotHistory {
  int32_t count;                   // entries in shots, 0 before the first shot
  ShotStart shots[kBreakShots];
};

enum ReplayPhase : int32_t {
  ReplayAim = 0,   // the start shown, the cue aimed
  ReplayRoll = 1,  // the real steps
  ReplayRest = 2,  // the table at rest, judged
};

constexpr float kReplayAimTime = 0.6f;   // s the start is shown before the strike
constexpr float kReplayRestTime = 1.0f;  // s at rest before the next shot or the end
constexpr float kQuarterSpeed = 0.25f;

// A replay in progress: shots first..last of the history, each struck from
// its own start on the replay's own game and generator.
struct Replay {
  bool active;
  bool quarter;          // a quarter of the speed
  int32_t index;         // the history entry being played
  int32_t last;          // the last entry to play
  ReplayPhase phase;
  float timer;           // s in the phase (replay time)
  float accumulator;     // s of simulated-time debt, as the live loop's
  Game game;             // what the frame shows
  Rng rng;
  StepMemory step;
  uint64_t hash;         // tableHash where the last shot came to rest
};

// ---- Shots and retry (the live records) -----------------------------------------

// Strikes the live game at power, as the human does, keeping the shot's
// start first.
void strikeLive(float power);
// Keeps the start of a shot about to be struck from the live records (the
// computer's strike: game with the planned aim and spin, rng before it).
void noteShotStart(const ShotStart& start);
// Forgets every shot kept (a new frame, a new match).
void forgetShots();

// Whether a retry may be asked now: a shot was played in this frame, in
// practice or between two players, between shots or at FRAME OVER, with
// no charge held.
bool canRetry();
// Puts back the live game and generator as the last shot found them, the
// aim and spin included; the next strike the same gives the same shot.
void retryShot();

// ---- Replay ----------------------------------------------------------------------

// Whether there is a shot to replay now (between shots or at FRAME OVER).
bool canReplay();
// Starts the replay of the last shot (wholeBreak: every shot of the last
// break, one after another). The live records stay as they are.
void startReplay(bool wholeBreak);
// Ends a replay at once (Esc, a click, a tap), telling the platform no hash.
void endReplay();
// One frame of the replay, t the capped frame time: the aim shown, the
// steps as the live loop runs them (a quarter of t at quarter speed), the
// judgement at rest, the rest shown, then the next shot or the end. At the
// end the platform is told the hash reached (platformShotReplayed).
void updateReplay(float t);
// The view a replay frame is drawn with: the live view without charge,
// guide or help, and the REPLAY mark.
View replayView();

// ---- Practice ---------------------------------------------------------------------

// Starts a practice table (menu row 5, key 5): one player on a fresh rack.
void startPractice();
// Whether the live table may be arranged now: practice, between shots, no
// charge, no replay.
bool canArrange();
// Arranging on or off (T, the page's button); off drops a ball held.
void toggleArranging();
// The ball of the live game under back-buffer point (x, y), -1 none.
int ballAt(float x, float y);
// Moves ball id of the live game to (x, y) if isLegalBallPlace allows it;
// false (nothing changes) otherwise. The cue ball in hand comes onto the
// bed this way too.
bool arrangeBallTo(int id, float x, float y);
// Puts one potted ball back: the highest colour gone first (on its spot, or
// the nearest free place along its row), then a red (at its rack place or
// the nearest free), keeping the rule state the balls call for; false when
// none is potted or none finds room.
bool putBackBall();
// Takes every red off the table (the colours then follow in order).
bool clearReds();
// A fresh rack, the score and break at 0.
void reRack();

// ---- Shot codes ---------------------------------------------------------------------

// The last shot's code into out (kShotCodeBufferSize); 0 when there is none.
int lastShotCode(char* out);
// Copies the last shot's code to the clipboard (Ctrl+C), saying so in the
// notice line.
void copyShotCode();
// Opens a code (a bare code, or text ending in #shot=CODE, spaces around
// it allowed): checked and replayed first; a refused code says why in the
// notice line and changes nothing. Otherwise a practice table with its
// layout, its replay played, then the layout left to try. True when opened.
bool openShotCode(const char* text, int len);
// Ctrl+V: openShotCode on the clipboard's text.
void pasteShotCode();

// Sets (or with "" clears) the notice line over the table.
void setNotice(const char* text);
