// app: the application record, the state update of one game frame, the
// match flow, input handling and the main loop. The top layer: it may use
// every layer below, and none of them uses it.
#pragma once

#include <cstdint>

#include "app/announce.h"
#include "app/question.h"
#include "app/shots.h"
#include "audio/sound.h"
#include "physics/physics.h"
#include "render/render.h"
#include "state/state.h"

constexpr int kMaxStepsPerFrame = 40;
constexpr float kFrameTimeCap = 0.05f;     // s; longest frame fed to the game
constexpr float kAccumulatorDrop = 0.1f;   // s; unsimulated time above is lost
constexpr int kFramePeriodMs = 15;         // target loop iteration

// The records a frame is drawn from: renderFrame(canvas, game, view) reads these
// and nothing else of the application. Game and View have no padding, so
// two of these compare byte for byte.
struct FrameInputs {
  Game game;
  View view;
};

// The last present: its client area, and whether it still stands (no
// minimized or hidden window since).
struct Presented {
  bool valid;
  int32_t clientW, clientH;
};

// The records the frame on screen was drawn from.
struct ShownFrame {
  bool valid;
  FrameInputs inputs;
};

// The application record: everything the loop keeps from one iteration to
// the next. The parts the layers below are handed are members: app.view
// (state/state.h) for render and audio, app.computer for the computer's
// turn, app.sound (audio/sound.h) for the bank and the voices.
struct App {
  View view;                  // what the screens and the speakers show
  ComputerTurn computer;      // the computer's turn in progress
  Sound sound;                // the sound bank and the voices it plays on
  QuestionBox question;       // the Yes/No question asked in the window
  Announcer announcer;        // what a screen reader was told
  ShownFrame shown;           // what the frame on screen was drawn from
  Presented presented;        // the last present
  double frameStart;          // s, when the iteration in progress (or the last) started
  LaneWidth lanes;            // the run's pixel loops (runLanes), for the frame and the present
  bool quitRequested;         // ends the loop after this iteration
  float lastMouseAngle;       // rad, at the previous aiming event
  bool spinDragging;          // the spin widget is being dragged
  bool arrangeDragging;       // the ball picked up while arranging follows the mouse
  bool powerByPosition;       // the charge follows the power control, not the clock
  int32_t nextBreaker;        // who breaks the next frame
  float stepAccumulator;      // s of simulated-time debt
  StepMemory liveStep;        // the live shot's step memory (it notices a new shot itself)
  float viewScale;            // client px per back-buffer px
  float viewOffsetX;          // client px
  float viewOffsetY;          // client px
  ShotHistory shots;          // the last break's shot starts, for retry, replay and codes
  Replay replay;              // the instant replay in progress, on its own records
};

// What the window shows: the backgrounds painted once at start-up, the
// game's own surface and the canvas every frame is drawn into. The canvas
// draws on ownSurface unless the platform hands it memory of its own
// (platformBackBufferMemory); its record of what changed is what the
// present sends.
struct Video {
  Backgrounds backgrounds;
  uint32_t ownSurface[kTableW * kTableH];
  Canvas canvas = canvasOn(ownSurface, &backgrounds);
};

// The live records: the game in play, the application around it, the
// game's one random generator and the video record. In the game only app/ (the
// main loop, the input, the match flow) names them; every layer below is
// handed them.
extern Game game;
extern App app;
extern Rng rng;
extern Video video;

// The live records as at program start (App's initial values, Game zero,
// the generator at its seed).
void resetGlobals();

// The widest pixel loops this run takes: what the processor runs (eight
// lanes with AVX2, four with SSE2, else one), held to four or to one by the
// environment variable FELTWICK_LANES ("four", "plain"). Read once; the
// loops below app/ are handed it.
LaneWidth runLanes();

// The frame time fed to the game from a measured interval: capped at 0.05 s.
float capFrameTime(double seconds);

// The state update of one game frame, t the capped frame time. Runs only in
// a match. Rolling: fixed steps (at most 40), the judgement at rest and the
// foul cue; the computer's turn; the human's power charge and arrow-key fine
// aim (live keys through the platform). Then app.view.humanToAct and the sound
// cues. Reads and writes game, app and rng.
void updateGame(float t);

// True when game.playerLevel[player] <= 0.
bool isHuman(int player);

// ---- Match flow ---------------------------------------------------------------

// Starts a match from the menu: level 1-3 against the computer, 0 for two
// players. Clears game whole; player 0 breaks the first frame.
void startMatch(int level);
// Racks a new frame that breaker (0 or 1) opens with the cue ball in hand.
// Keeps playerLevel, bestBreak and framesWon.
void newFrame(int breaker);
// Shows the main menu; game is left as it is.
void returnToMenu();
// The player to play gives up the frame (after confirmation): the other
// player wins it, scores and breaks stay as they are.
void concedeFrame();
// The main-menu row (0-3) containing back-buffer point (x, y), else -1.
// Pure; the menu hover and menu clicks use it.
int menuRowAt(int x, int y);

// ---- Window and presentation ------------------------------------------------------

struct PresentPlan;

// How the back buffer maps into a client area of w x h px: scale =
// min(w / 1100, h / 740), the image trunc(scale * size) centred, a 1:1 copy
// when that is 1100 x 740 with at most one spare pixel each way, black bars
// on the sides with two or more spare pixels; skip when w or h is not above 0.
PresentPlan planPresent(int w, int h);

// Shows the live canvas in the window, scaled to fit, and stores the mapping in
// app.viewScale, app.viewOffsetX, app.viewOffsetY (the mouse uses it). A
// minimized window presents nothing and keeps the last mapping.
void present();

// present() only when something new is to be seen: frameChanged (a new
// frame was rendered), a client area other than at the last present, or
// the first present since the window was minimized or hidden.
void presentFrame(bool frameChanged);

// The frame inputs of the live records: game and app.view.
FrameInputs liveFrameInputs();

// The frame inputs of what the window shows: the replay's records while a
// replay plays, else the live ones.
FrameInputs shownFrameInputs();
// renderFrame of shownFrameInputs().
void renderShownFrame();

// True when a and b would draw different frames: they differ anywhere.
bool frameInputsDiffer(const FrameInputs& a, const FrameInputs& b);

// Whether the shown frame inputs differ from those of the last frame shown,
// or no frame was shown since the last forgetShownFrame().
bool frameInputsChanged();
// Records the shown frame inputs as those of the frame now shown.
void noteFrameShown();
// The window no longer shows the last frame (a question was drawn over
// it): the next iteration renders and presents whatever changed.
void forgetShownFrame();

// ---- Program --------------------------------------------------------------------

constexpr int kIconSize = 64;  // px, square

// The program's icon: a red ball with the table's ball shading, colour in
// pixels (0x00RRGGBB) and coverage in alpha (0 transparent), kIconSize
// squared each. Paints in the top-left corner of the canvas c and clears it
// again.
void paintWindowIcon(Canvas& c, uint32_t* pixels, uint8_t* alpha);

constexpr int kMaxIconSize = 512;  // px, the largest icon paintIcon makes (a web app's largest)

// The same icon at size x size (1..kMaxIconSize; nothing else is painted),
// for the desktop's icon sizes; the margin scales with it.
void paintIcon(Canvas& c, int size, uint32_t* pixels, uint8_t* alpha);

// Pacing of one loop iteration that took elapsedMs so far: the rest of the
// 15 ms period in whole milliseconds, at least 1; 0 (no sleep) once the
// period is used up.
int frameSleepMs(double elapsedMs);
