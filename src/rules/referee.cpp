// The shot referee and the end of a frame. Everything is judged from the
// rule state the strike copied into g.shot, never from the live fields,
// so re-spotting and turn changes made here cannot feed back into the
// judgement of the same shot.
#include "rules/referee.h"

#include <cstdio>
#include <cstring>

#include "physics/physics.h"
#include "state/state.h"

namespace {

constexpr int kBaseFoulValue = 4;
constexpr int kLastRed = 15;
constexpr int kBlackIndex = 5;      // colourIndex with the black on
constexpr int kColoursCleared = 6;  // colourIndex once the black has gone

// Why a foul was called, in order of precedence.
enum FoulReason { CuePotted, NoBallHit, WrongBallHit, WrongBallPotted };

constexpr const char* kFoulReasonText[] = {"cue ball potted", "no ball hit", "wrong ball hit",
                                           "wrong ball potted"};

// What the shot record says about one shot, judged against the rule state
// at the strike.
struct Tally {
  bool foul;
  int foulValue;
  FoulReason reason;
  int redsPotted;
  int pottedColour;  // the last colour that dropped, -1 none
  int legalPots;
};

int maxInt(int a, int b) { return a > b ? a : b; }

int pottedEntries(const ShotRecord& shot) {
  return shot.pottedCount < kBallCount ? shot.pottedCount : kBallCount;
}

bool onAtStrike(const ShotRecord& shot, int id) {
  return isBallOn(id, shot.redsBefore, shot.colourOnBefore, shot.colourIndexBefore);
}

bool colourPhaseAtStrike(const ShotRecord& shot) {
  return shot.redsBefore == 0 && shot.colourOnBefore == 0;
}

Tally tally(const ShotRecord& shot) {
  Tally v = {};
  v.foul = shot.cuePotted != 0;
  v.foulValue = kBaseFoulValue;
  v.pottedColour = -1;

  bool wrongHit = false;
  if (shot.firstHit < 0) {
    v.foul = true;
  } else if (!onAtStrike(shot, shot.firstHit)) {
    v.foul = true;
    wrongHit = true;
    v.foulValue = maxInt(v.foulValue, ballValue(shot.firstHit));
  }

  int coloursPotted = 0;
  const int count = pottedEntries(shot);
  for (int k = 0; k < count; ++k) {
    const int id = shot.potted[k];
    if (id <= kLastRed) {
      ++v.redsPotted;
    } else {
      ++coloursPotted;
      v.pottedColour = id;
    }
    if (onAtStrike(shot, id)) {
      ++v.legalPots;
    } else {
      v.foul = true;
      v.foulValue = maxInt(v.foulValue, ballValue(id));
    }
  }

  // After a red only one colour may drop; the rule adds no value of its own.
  if (coloursPotted >= 2 && shot.colourOnBefore != 0) v.foul = true;

  // In the colour phase the ball on sets the floor of every foul.
  if (colourPhaseAtStrike(shot)) v.foulValue = maxInt(v.foulValue, shot.colourIndexBefore + 2);

  if (shot.cuePotted) {
    v.reason = CuePotted;
  } else if (shot.firstHit < 0) {
    v.reason = NoBallHit;
  } else if (wrongHit) {
    v.reason = WrongBallHit;
  } else {
    v.reason = WrongBallPotted;
  }
  return v;
}

ShotVerdict decideFoul(const Game& g, const Tally& t) {
  const ShotRecord& shot = g.shot;
  ShotVerdict v = {};
  v.foul = 1;
  v.foulValue = t.foulValue;
  v.frameDecided = colourPhaseAtStrike(shot) && shot.colourIndexBefore == kBlackIndex;
  int used = 0;
  if (isPractice(g)) {
    // Nobody to take the points: the player plays on.
    v.nextPlayer = g.currentPlayer;
    used = std::snprintf(v.message, kMessageSize, "FOUL (%s)! %d points", kFoulReasonText[t.reason],
                         t.foulValue);
  } else {
    v.nextPlayer = g.currentPlayer ^ 1;
    used = std::snprintf(v.message, kMessageSize, "FOUL (%s)! %d points to %s",
                         kFoulReasonText[t.reason], t.foulValue,
                         playerDisplayName(g, v.nextPlayer).text);
  }
  if (shot.cuePotted && !v.frameDecided && used >= 0 && used < kMessageSize) {
    std::snprintf(v.message + used, static_cast<size_t>(kMessageSize - used), "%s",
                  " - cue ball in hand");
  }
  return v;
}

ShotVerdict decideFair(const Game& g, const Tally& t) {
  const ShotRecord& shot = g.shot;
  const int striker = g.currentPlayer;
  ShotVerdict v = {};
  if (t.legalPots == 0 && isPractice(g)) {
    v.nextPlayer = striker;
    std::snprintf(v.message, kMessageSize, "%s missed - play on", playerDisplayName(g, striker).text);
    return v;
  }
  if (t.legalPots == 0) {
    v.nextPlayer = striker ^ 1;
    std::snprintf(v.message, kMessageSize, "%s missed - %s to play",
                  playerDisplayName(g, striker).text, playerDisplayName(g, v.nextPlayer).text);
    return v;
  }
  v.nextPlayer = striker;
  if (shot.redsBefore > 0 && shot.colourOnBefore == 0) {
    const int n = t.redsPotted;
    v.points = n;
    std::snprintf(v.message, kMessageSize, "%s potted %s (+%d) - break %d",
                  playerDisplayName(g, striker).text, n >= 2 ? "multiple reds" : "a red", n,
                  g.currentBreak + n);
    return v;
  }
  const int value = shot.colourOnBefore != 0 ? ballValue(t.pottedColour) : shot.colourIndexBefore + 2;
  v.points = value;
  v.frameDecided = shot.colourOnBefore == 0 && g.colourIndex + 1 >= kColoursCleared;
  std::snprintf(v.message, kMessageSize, "%s potted the %s (+%d) - break %d",
                playerDisplayName(g, striker).text, kBallNames[value], value,
                g.currentBreak + value);
  return v;
}

ShotVerdict decide(const Game& g, const Tally& t) {
  return t.foul ? decideFoul(g, t) : decideFair(g, t);
}

// Only up to the terminator, as every message is written: the rest of the
// field keeps what was there.
void setMessage(Game& g, const char* text) { std::snprintf(g.message, kMessageSize, "%s", text); }

// The foul on g: potted colours come back, potted reds stay down, the
// points go to the other player, who plays next.
void applyFoul(Game& g, Rng& r, const ShotVerdict& v) {
  const ShotRecord& shot = g.shot;
  const int count = pottedEntries(shot);
  for (int k = 0; k < count; ++k) {
    const int id = shot.potted[k];
    if (id >= kFirstColour) {
      respotBall(g, r, id);
    } else {
      g.redsLeft -= 1;
    }
  }
  if (!isPractice(g)) g.score[v.nextPlayer] += v.foulValue;
  g.currentBreak = 0;
  setMessage(g, v.message);
  g.messageIsFoul = 1;
  g.colourOn = 0;
  // A foul on the colour after the last red leaves the yellow on.
  if (shot.redsBefore == 0 && shot.colourOnBefore != 0) g.colourIndex = 0;
  g.currentPlayer = v.nextPlayer;
  if (v.frameDecided) {
    endFrame(g, r);
  } else if (shot.cuePotted) {
    g.balls[kCueBall].onTable = 0;
    g.state = BallInHand;
  } else {
    g.state = Aiming;
  }
}

void applyFair(Game& g, Rng& r, const ShotVerdict& v, const Tally& t) {
  const ShotRecord& shot = g.shot;
  const int striker = g.currentPlayer;
  g.messageIsFoul = 0;
  setMessage(g, v.message);
  if (t.legalPots == 0) {
    if (shot.colourOnBefore != 0 && shot.redsBefore == 0) g.colourIndex = 0;
    g.colourOn = 0;
    g.currentBreak = 0;
    g.currentPlayer = v.nextPlayer;
    g.state = Aiming;
    return;
  }
  g.score[striker] += v.points;
  g.currentBreak += v.points;
  if (shot.redsBefore > 0 && shot.colourOnBefore == 0) {
    g.redsLeft -= v.points;
    g.colourOn = 1;
  } else if (shot.colourOnBefore != 0) {
    // The colour after a red always comes back, also after the last red.
    respotBall(g, r, t.pottedColour);
    g.colourOn = 0;
    if (g.redsLeft == 0) g.colourIndex = 0;
  } else {
    g.colourIndex += 1;
  }
  g.bestBreak[striker] = maxInt(g.bestBreak[striker], g.currentBreak);
  if (v.frameDecided) {
    endFrame(g, r);
  } else {
    g.state = Aiming;
  }
}

}  // namespace

ShotVerdict decideShot(const Game& g) {
  return decide(g, tally(g.shot));
}

void judgeShot(Game& g, Rng& r) {
  const Tally t = tally(g.shot);
  const ShotVerdict v = decide(g, t);
  g.soundFoul = v.foul;
  if (v.foul) {
    applyFoul(g, r, v);
  } else {
    applyFair(g, r, v, t);
  }
}

void endFrame(Game& g, Rng& r) {
  g.state = FrameOver;
  if (isPractice(g)) {
    // No decider on a practice table: the frame ends with the black.
    g.winner = 0;
    std::snprintf(g.message, kMessageSize, "Table cleared - %d points", g.score[0]);
    return;
  }
  if (g.score[0] == g.score[1]) {
    respotBall(g, r, kBlackBall);
    g.colourIndex = kBlackIndex;
    g.redsLeft = 0;
    g.colourOn = 0;
    g.currentPlayer ^= 1;
    g.currentBreak = 0;
    g.state = BallInHand;
    g.balls[kCueBall].onTable = 0;
    std::snprintf(g.message, kMessageSize,
                  "Scores level! Black respotted - %s places the cue ball",
                  playerDisplayName(g, g.currentPlayer).text);
    return;
  }
  const int winner = g.score[0] > g.score[1] ? 0 : 1;
  g.winner = winner;
  g.framesWon[winner] += 1;
  std::snprintf(g.message, kMessageSize, "Frame over - %s wins %d-%d",
                playerDisplayName(g, winner).text, g.score[winner], g.score[winner ^ 1]);
}

void rackFrame(Game& g, int breaker) {
  int32_t level[2];
  int32_t best[2];
  int32_t won[2];
  std::memcpy(level, g.playerLevel, sizeof level);
  std::memcpy(best, g.bestBreak, sizeof best);
  std::memcpy(won, g.framesWon, sizeof won);
  std::memset(&g, 0, sizeof g);
  std::memcpy(g.playerLevel, level, sizeof level);
  std::memcpy(g.bestBreak, best, sizeof best);
  std::memcpy(g.framesWon, won, sizeof won);

  for (int id = 0; id < kBallCount; ++id) {
    g.balls[id].x = kRack[id].x;
    g.balls[id].y = kRack[id].y;
    g.balls[id].onTable = id == kCueBall ? 0 : 1;  // the breaker has the cue ball in hand
  }
  g.redsLeft = 15;
  g.currentPlayer = breaker;
  g.winner = -1;
  g.state = BallInHand;
  std::snprintf(g.message, kMessageSize, "%s to break - place the cue ball in the D",
                playerDisplayName(g, breaker).text);
}
