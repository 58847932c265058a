// The shot referee and the end of a frame. Everything is judged from the
// rule state the strike copied into game.shot, never from the live fields,
// so re-spotting and turn changes made here cannot feed back into the
// judgement of the same shot.
#include "rules/referee.h"

#include <cstdio>
#include <cstring>

#include "physics/physics.h"

namespace {

constexpr int kBaseFoulValue = 4;
constexpr int kLastRed = 15;
constexpr int kBlackIndex = 5;      // colourIndex with the black on
constexpr int kColoursCleared = 6;  // colourIndex once the black has gone
constexpr int kMaxPotted = 22;      // entries of ShotRecord::potted

// Why a foul was called, in order of precedence.
enum FoulReason { CuePotted, NoBallHit, WrongBallHit, WrongBallPotted };

constexpr const char* kFoulReasonText[] = {"cue ball potted", "no ball hit", "wrong ball hit",
                                           "wrong ball potted"};

// What the shot record says about one shot, judged against the rule state
// at the strike.
struct Verdict {
  bool foul;
  int foulValue;
  FoulReason reason;
  int redsPotted;
  int coloursPotted;
  int pottedColour;  // the last colour that dropped, -1 none
  int legalPots;
};

int maxInt(int a, int b) { return a > b ? a : b; }

bool onAtStrike(int id) {
  return isBallOn(id, game.shot.redsBefore, game.shot.colourOnBefore,
                  game.shot.colourIndexBefore);
}

bool colourPhaseAtStrike() { return game.shot.redsBefore == 0 && game.shot.colourOnBefore == 0; }

Verdict judgeRecord() {
  const ShotRecord& shot = game.shot;
  Verdict v = {};
  v.foul = shot.cuePotted != 0;
  v.foulValue = kBaseFoulValue;
  v.pottedColour = -1;

  bool wrongHit = false;
  if (shot.firstHit < 0) {
    v.foul = true;
  } else if (!onAtStrike(shot.firstHit)) {
    v.foul = true;
    wrongHit = true;
    v.foulValue = maxInt(v.foulValue, ballValue(shot.firstHit));
  }

  const int count = shot.pottedCount < kMaxPotted ? shot.pottedCount : kMaxPotted;
  for (int k = 0; k < count; ++k) {
    const int id = shot.potted[k];
    if (id <= kLastRed) {
      ++v.redsPotted;
    } else {
      ++v.coloursPotted;
      v.pottedColour = id;
    }
    if (onAtStrike(id)) {
      ++v.legalPots;
    } else {
      v.foul = true;
      v.foulValue = maxInt(v.foulValue, ballValue(id));
    }
  }

  // After a red only one colour may drop; the rule adds no value of its own.
  if (v.coloursPotted >= 2 && shot.colourOnBefore != 0) v.foul = true;

  // In the colour phase the ball on sets the floor of every foul.
  if (colourPhaseAtStrike()) v.foulValue = maxInt(v.foulValue, shot.colourIndexBefore + 2);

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

void judgeFoul(const Verdict& v) {
  const ShotRecord& shot = game.shot;
  const int other = game.currentPlayer ^ 1;

  const int count = shot.pottedCount < kMaxPotted ? shot.pottedCount : kMaxPotted;
  for (int k = 0; k < count; ++k) {
    const int id = shot.potted[k];
    if (id >= kFirstColour) {
      respotBall(id);
    } else {
      game.redsLeft -= 1;  // potted reds stay down
    }
  }

  game.score[other] += v.foulValue;
  game.currentBreak = 0;
  std::snprintf(game.message, kMessageSize, "FOUL (%s)! %d points to %s",
                kFoulReasonText[v.reason], v.foulValue, playerDisplayName(other));
  game.messageIsFoul = 1;

  game.colourOn = 0;
  // A foul on the colour after the last red leaves the yellow on.
  if (shot.redsBefore == 0 && shot.colourOnBefore != 0) game.colourIndex = 0;
  game.currentPlayer = other;

  if (colourPhaseAtStrike() && shot.colourIndexBefore == kBlackIndex) {
    endFrame();
    return;
  }

  if (shot.cuePotted) {
    game.balls[kCueBall].onTable = 0;
    const size_t used = std::strlen(game.message);
    std::snprintf(game.message + used, kMessageSize - used, "%s", " - cue ball in hand");
    game.state = BallInHand;
  } else {
    game.state = Aiming;
  }
}

void judgeFair(const Verdict& v) {
  const ShotRecord& shot = game.shot;
  const int striker = game.currentPlayer;
  const int other = striker ^ 1;
  game.messageIsFoul = 0;

  if (v.legalPots == 0) {
    if (shot.colourOnBefore != 0 && shot.redsBefore == 0) game.colourIndex = 0;
    game.colourOn = 0;
    game.currentBreak = 0;
    game.currentPlayer = other;
    std::snprintf(game.message, kMessageSize, "%s missed - %s to play", playerDisplayName(striker),
                  playerDisplayName(other));
    game.state = Aiming;
    return;
  }

  bool frameDecided = false;
  if (shot.redsBefore > 0 && shot.colourOnBefore == 0) {
    const int n = v.redsPotted;
    game.score[striker] += n;
    game.currentBreak += n;
    game.redsLeft -= n;
    game.colourOn = 1;
    std::snprintf(game.message, kMessageSize, "%s potted %s (+%d) - break %d",
                  playerDisplayName(striker), n >= 2 ? "multiple reds" : "a red", n,
                  game.currentBreak);
  } else if (shot.colourOnBefore != 0) {
    const int value = ballValue(v.pottedColour);
    game.score[striker] += value;
    game.currentBreak += value;
    // The colour after a red always comes back, also after the last red.
    respotBall(v.pottedColour);
    game.colourOn = 0;
    if (game.redsLeft == 0) game.colourIndex = 0;
    std::snprintf(game.message, kMessageSize, "%s potted the %s (+%d) - break %d",
                  playerDisplayName(striker), kBallNames[value], value, game.currentBreak);
  } else {
    const int value = shot.colourIndexBefore + 2;
    game.score[striker] += value;
    game.currentBreak += value;
    game.colourIndex += 1;
    std::snprintf(game.message, kMessageSize, "%s potted the %s (+%d) - break %d",
                  playerDisplayName(striker), kBallNames[value], value, game.currentBreak);
    frameDecided = game.colourIndex >= kColoursCleared;
  }

  game.bestBreak[striker] = maxInt(game.bestBreak[striker], game.currentBreak);
  if (frameDecided) {
    endFrame();
  } else {
    game.state = Aiming;
  }
}

}  // namespace

void judgeShot() {
  const Verdict v = judgeRecord();
  game.soundFoul = v.foul ? 1 : 0;
  if (v.foul) {
    judgeFoul(v);
  } else {
    judgeFair(v);
  }
}

void endFrame() {
  game.state = FrameOver;
  if (game.score[0] == game.score[1]) {
    respotBall(kBlackBall);
    game.colourIndex = kBlackIndex;
    game.redsLeft = 0;
    game.colourOn = 0;
    game.currentPlayer ^= 1;
    game.currentBreak = 0;
    game.state = BallInHand;
    game.balls[kCueBall].onTable = 0;
    std::snprintf(game.message, kMessageSize,
                  "Scores level! Black respotted - %s places the cue ball",
                  playerDisplayName(game.currentPlayer));
    return;
  }
  const int winner = game.score[0] > game.score[1] ? 0 : 1;
  game.winner = winner;
  game.framesWon[winner] += 1;
  std::snprintf(game.message, kMessageSize, "Frame over - %s wins %d-%d",
                playerDisplayName(winner), game.score[winner], game.score[winner ^ 1]);
}
