// Computer against computer for whole frames, checking after every judged
// shot that the frame stays consistent: scores move only by what the referee
// announced, the reds add up, every ball lies on the cloth apart from the
// others, shots and frames end, and the message line stays terminated.
// Shared by the bounded soak test and the soak tool; a violation comes back
// as text, so the tool can count them and the test can fail on the first. A
// frame the computers cannot finish (a stalemate) comes back apart from a
// violation.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/game.h"

namespace soak {

constexpr int kMaxShotsPerFrame = 1500;
constexpr int kMaxUpdatesPerShot = 14402;  // the 30 s shot clock at one step each
constexpr int kMaxUpdatesToStrike = 400;   // 20 s of the computer thinking

// Points the message announces for the shot just judged: (player, points).
// A decided frame replaces the message; the last ball of the frame is the
// black, worth 7 whether potted or fouled.
inline bool announcedPoints(const char* message, int striker, int* player, int* points) {
  int value = 0;
  const char* plus = std::strstr(message, "(+");
  if (std::strncmp(message, "FOUL (", 6) == 0) {
    const char* bang = std::strstr(message, ")! ");
    if (!bang || std::sscanf(bang + 3, "%d", &value) != 1) return false;
    *player = striker ^ 1;
    *points = value;
    return true;
  }
  if (plus) {
    if (std::sscanf(plus + 2, "%d", &value) != 1) return false;
    *player = striker;
    *points = value;
    return true;
  }
  if (std::strstr(message, " missed - ")) {
    *player = striker;
    *points = 0;
    return true;
  }
  return false;
}

// Every ball on the table finite, on the cloth and apart from the others;
// the message terminated. Empty when all hold.
inline std::string checkTable() {
  char why[160];
  for (int i = 0; i < kBallCount; ++i) {
    const Ball& b = game.balls[i];
    if (!b.onTable) continue;
    if (!std::isfinite(b.x) || !std::isfinite(b.y)) {
      std::snprintf(why, sizeof why, "ball %d not finite", i);
      return why;
    }
    if (!(b.x >= kBallMinX && b.x <= kBallMaxX && b.y >= kBallMinY && b.y <= kBallMaxY)) {
      std::snprintf(why, sizeof why, "ball %d off the cloth at %g, %g", i, b.x, b.y);
      return why;
    }
    for (int j = i + 1; j < kBallCount; ++j) {
      const Ball& c = game.balls[j];
      if (!c.onTable) continue;
      const float dx = c.x - b.x;
      const float dy = c.y - b.y;
      if (std::sqrt(dx * dx + dy * dy) < 14.0f - 1e-3f) {
        std::snprintf(why, sizeof why, "balls %d and %d overlap", i, j);
        return why;
      }
    }
  }
  if (std::memchr(game.message, 0, kMessageSize) == nullptr) return "message not terminated";
  return {};
}

struct Totals {
  long frames = 0;      // frames played to their end
  long stalemates = 0;  // frames given up as stalemates
  long shots = 0;
  long updates = 0;     // game frames (updateGame calls) played
  int longestDry = 0;   // most shots in a row that put no ball down for good, in an ended frame
};

// Shots in a row that put no object ball down for good (a colour potted on
// a foul comes back) before a frame counts as a stalemate: computers caught
// in a loop, such as both fouling the same way from the same position for
// ever, which a human player would break. Far beyond what real frames
// show (the soak tool reports the longest run it saw).
constexpr int kStalemateShots = 300;

// How a frame played by playFrame ended.
struct FrameEnd {
  enum Kind { Ended, Violation, Stalemate } kind = Ended;
  std::string what;  // the violation or the stalemate, prefixed with its shot
};

// Plays the frame in progress to its end with both players computers, one
// updateGame(kFrameTimeCap) per game frame, checking every shot; stops at
// the first violation, or at a stalemate (only the rules of the computer
// at fault, every shot consistent).
inline FrameEnd playFrame(Totals& totals) {
  auto violation = [](const std::string& what) { return FrameEnd{FrameEnd::Violation, what}; };
  // Reds already off the table went down earlier in the frame.
  int redsPotted = 15;
  for (int i = 1; i <= 15; ++i) redsPotted -= game.balls[i].onTable ? 1 : 0;
  int dry = 0;      // shots in a row with no ball down for good
  int fouls = 0;    // of them, fouls
  int longest = 0;  // the longest such run in this frame
  auto objectBallsOnTable = [] {
    int n = 0;
    for (int i = 1; i < kBallCount; ++i) n += game.balls[i].onTable ? 1 : 0;
    return n;
  };
  for (int shot = 0; shot < kMaxShotsPerFrame; ++shot) {
    const std::string at = "shot " + std::to_string(shot + 1) + ": ";
    // Wait for the computer to strike.
    int updates = 0;
    while (game.state != Rolling) {
      if (game.state == FrameOver) return violation(at + "frame over without a shot");
      updateGame(kFrameTimeCap);
      ++totals.updates;
      if (++updates >= kMaxUpdatesToStrike) return violation(at + "the computer never struck");
    }
    const int striker = game.currentPlayer;
    const int scores[2] = {game.score[0], game.score[1]};
    const int ballsBefore = objectBallsOnTable();
    updates = 0;
    while (game.state == Rolling) {
      updateGame(kFrameTimeCap);
      ++totals.updates;
      if (++updates >= kMaxUpdatesPerShot) return violation(at + "a shot never ended");
    }
    ++totals.shots;
    for (int k = 0; k < game.shot.pottedCount; ++k) {
      if (game.shot.potted[k] <= 15) ++redsPotted;
    }
    const std::string where = at + game.message + ": ";
    int redsOnTable = 0;
    for (int i = 1; i <= 15; ++i) redsOnTable += game.balls[i].onTable ? 1 : 0;
    if (redsOnTable + redsPotted != 15) return violation(where + "the reds do not add up to 15");
    if (redsOnTable != game.redsLeft) return violation(where + "reds left differs from the table");

    const bool decided = std::strncmp(game.message, "Frame over", 10) == 0 ||
                         std::strncmp(game.message, "Scores level", 12) == 0;
    const int gained[2] = {game.score[0] - scores[0], game.score[1] - scores[1]};
    if (decided) {
      if (!((gained[0] == 7 && gained[1] == 0) || (gained[0] == 0 && gained[1] == 7))) {
        return violation(where + "the deciding ball did not score 7");
      }
    } else {
      int player = 0, points = 0;
      if (!announcedPoints(game.message, striker, &player, &points)) {
        return violation(where + "no points announced");
      }
      if (gained[player] != points) {
        return violation(where + "the score moved by other than announced");
      }
      if (gained[player ^ 1] != 0) return violation(where + "the other player's score moved");
    }
    const std::string table = checkTable();
    if (!table.empty()) return violation(where + table);
    if (game.state == FrameOver) {
      ++totals.frames;
      if (longest > totals.longestDry) totals.longestDry = longest;
      return {};
    }
    if (objectBallsOnTable() < ballsBefore) {
      dry = 0;
      fouls = 0;
      continue;
    }
    ++dry;
    fouls += game.messageIsFoul ? 1 : 0;
    if (dry > longest) longest = dry;
    if (dry >= kStalemateShots) {
      ++totals.stalemates;
      return FrameEnd{FrameEnd::Stalemate,
                      at + std::to_string(dry) + " shots without a ball down (" +
                          std::to_string(fouls) + " fouls), " + std::to_string(game.score[0]) +
                          "-" + std::to_string(game.score[1])};
    }
  }
  return violation("a frame never ended");
}

}  // namespace soak
