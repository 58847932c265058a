// rules/shot: one shot as a record of its own, and the shot code that
// carries it as text. A shot is the table before the strike (the Game, with
// the aim and spin it was struck with), the generator's state and the power:
// run again with the real strike, steps and referee it comes to rest in
// the very same bits on every build, so a replay is the simulation itself,
// not a recording, and a retry is a copy of the record back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "physics/physics.h"
#include "state/state.h"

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
