// rules: the shot referee and the end of a frame, on the game record they
// are given (the ball-on rule they judge by is in state/); a shot as a
// record of its own, its replay, its digest and its code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "physics/physics.h"
#include "state/state.h"

// Racks a new frame of g that breaker (0 or 1) opens with the cue ball in
// hand: the balls on their rack spots, 15 reds, no winner, state
// BallInHand, the breaker's message. Keeps g.playerLevel, bestBreak and
// framesWon and clears everything else, so nothing of the last frame stays.
void rackFrame(Game& g, int breaker);

// The referee's decision about the shot g.shot records, judged from the rule
// state at the strike: a foul and its value (the opponent's points), or the
// striker's points (0 for a miss); who plays next; whether the frame is
// decided (endFrame then settles it and replaces the message); the message
// line. Reads g only.
struct ShotVerdict {
  int32_t foul;                // 1: a foul
  int32_t foulValue;           // points to the opponent on a foul, else 0
  int32_t points;              // points to the striker on a fair shot
  int32_t nextPlayer;          // 0 or 1
  int32_t frameDecided;        // 1: the black went down or was fouled
  char message[kMessageSize];  // the message line
};
ShotVerdict decideShot(const Game& g);

// Judges the shot of g that just came to rest: decideShot(g), applied.
// Fouls, points, break, rule state, turn, ball in hand, message, foul cue;
// ends the frame through endFrame when it is decided. Call once per shot, at
// rest. Writes g.score, currentBreak, bestBreak, redsLeft, colourOn,
// colourIndex, currentPlayer, state, message, messageIsFoul, soundFoul, the
// cue ball's onTable and the balls it re-spots (r may be drawn). Touches
// nothing of the application.
void judgeShot(Game& g, Rng& r);

// Decides g's frame whose black has gone or was fouled: on level scores the
// black is re-spotted (r may be drawn) and the other player places the cue
// ball for a decider (state BallInHand, black on, break 0); otherwise
// g.winner, the winner's g.framesWon entry + 1, state FrameOver. Replaces
// g.message. Called by judgeShot only.
void endFrame(Game& g, Rng& r);

// ---- A shot kept, replayed and carried as a code ------------------------------
//
// One shot as a record of its own, and the shot code that
// carries it as text. A shot is the table before the strike (the Game, with
// the aim and spin it was struck with), the generator's state and the power:
// run again with the real strike, steps and referee it comes to rest in
// the very same bits on every build, so a replay is the simulation itself,
// not a recording, and a retry is a copy of the record back.

// A shot from its start. game.state is Aiming; game.aimAngle, spinSide and
// spinTop are what the cue was struck with.
struct ShotStart {
  Game game;         // the table before the strike
  uint64_t rngState; // the generator before the strike
  float power;       // 0..1, the strike's power
  int32_t spare;     // 0; keeps the record free of padding
};
static_assert(sizeof(ShotStart) == sizeof(Game) + 16, "ShotStart has no padding");

// The start of a shot about to be struck on g with r at power.
ShotStart shotStartOf(const Game& g, const Rng& r, float power);

// Strikes s's shot on out (a copy of s.game) with outRng (s's generator):
// the replay's first moment, state Rolling. Steps and judgement follow as
// in the live game (advanceShot until ballsAtRest, then judgeShot).
void strikeShot(const ShotStart& s, Game& out, Rng& outRng);

// The whole shot run to rest and judged, on copies: out and outRng as the
// live game would have them after it.
void playShot(const ShotStart& s, Game& out, Rng& outRng);

// A digest of the table at rest: which balls are on the bed and where, the
// rule state, the scores, the break, whose turn and the state. Aim, spin,
// the message and the sound cues are not in it.
uint64_t tableHash(const Game& g);

// ---- Shot codes ------------------------------------------------------------------
//
// URL-safe text (base64url, no padding) of: a format version, the balls on
// the bed and where (exact float bits), the rule state, the player's score
// and break, the generator's state, the strike (angle, power, side, top) and
// the tableHash of the table at rest after it. A code always plays on a
// practice table (player 0, no opponent).

constexpr int kShotCodeVersion = 1;
constexpr int kShotCodeMaxBytes = 43 + 8 * kBallCount;
constexpr int kShotCodeMaxChars = (kShotCodeMaxBytes * 4 + 2) / 3;  // 292
constexpr int kShotCodeBufferSize = kShotCodeMaxChars + 1;          // with the terminator

// Why a code was refused.
enum class ShotCodeError : int32_t {
  None = 0,
  Empty,
  TooLong,
  Malformed,      // a character no code uses, or bits past the data
  Truncated,      // fewer (or more) bytes than its balls need
  OtherVersion,
  BadNumber,      // not finite, or out of range
  BadCount,       // the balls do not fit the rule state (or no cue ball)
  OffBed,
  Overlap,
  HashMismatch,   // its replay does not reach its hash
};
constexpr int kShotCodeErrorCount = static_cast<int>(ShotCodeError::HashMismatch) + 1;

// The one line the frame shows for a refused code (None: "").
const char* shotCodeErrorLine(ShotCodeError e);

// What a code holds, the start as a practice table.
struct ShotCode {
  ShotStart start;
  uint64_t hash;  // tableHash after the shot
};

// The start a code of s replays: s on a practice table for its striker
// (that player's score and break as player 0's), message and sound cues
// cleared, the balls off the bed at their rack places, at rest, unspun.
// The outcome on the bed is the live shot's but for the opponent's part.
ShotStart practiceStartOf(const ShotStart& s);

// The code of s (through practiceStartOf, its replay hashed) into out
// (kShotCodeBufferSize bytes at least); the number of characters, or 0 when
// s cannot be carried (a score above 65535, say).
int encodeShotCode(const ShotStart& s, char* out);

// Reads a code of len bytes (no terminator needed; nothing past len is
// read), checking every field: the version, the counts, every number finite
// and in range, every ball on the bed and clear of the others, the rule
// state against the balls. Does not replay it: verifyShotCode does.
ShotCodeError decodeShotCode(const char* text, size_t len, ShotCode* out);

// decodeShotCode, then the replay: HashMismatch when it does not reach the
// code's hash.
ShotCodeError readShotCode(const char* text, size_t len, ShotCode* out);

// A legal random shot from seed: a rule state, its balls at random free
// places on the bed, a random strike (power 0.05..1, spin within the
// widget's disc). The same seed gives the same shot on every build.
ShotStart randomShot(uint64_t seed);
