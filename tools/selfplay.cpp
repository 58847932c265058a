// selfplay: two computer players play a number of frames headless, and the
// tool prints how each level fared and how long its decisions took.
//
//   selfplay LEVEL1 LEVEL2 [FRAMES [SEED]]
//
// Levels are 1 Easy, 2 Medium, 3 Hard; FRAMES defaults to 20, and the break
// alternates, player 1 breaking the first frame. SEED (a number other than
// 0) replaces the generator's start state, for a different sample of play.
// The game itself always keeps player 1 human; this tool sets both levels.
// A frame in which the computers loop (no ball goes down for as many shots
// as the soak allows) is given up as a stalemate and counted apart from one
// abandoned at the shot limit.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "soak_play.h"
#include "ai/computer.h"
#include "app/game.h"
#include "platform/headless/headless.h"

namespace {

constexpr float kFrameTime = 0.05f;   // s per game frame, the loop's cap
constexpr int kMaxShotsPerFrame = 600;  // a frame still open after this is abandoned

const char* kLevelNames[4] = {"Human", "Easy", "Medium", "Hard"};

struct PlayerStats {
  int level = 0;
  int shots = 0;
  int pots = 0;   // shots that potted a ball on (the striker scored)
  int fouls = 0;
  long points = 0;
  std::vector<double> decisionMs;   // shot choices
  std::vector<double> placementMs;  // cue ball placements
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  size_t k = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(k, v.size() - 1)];
}

double maxOf(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

int parseLevel(const char* s) {
  int level = std::atoi(s);
  return level >= 1 && level <= 3 ? level : 0;
}

enum class FrameEnd { Ended, Stalemate, Abandoned };

int objectBallsOnTable() {
  int n = 0;
  for (int i = 1; i < kBallCount; ++i) n += game.balls[i].onTable ? 1 : 0;
  return n;
}

// Plays one frame to its end, a stalemate or the shot limit.
FrameEnd playFrame(int breaker, PlayerStats (&stats)[2]) {
  newFrame(breaker);
  app.view.inGame = true;
  app.computer.computerPhase = Think;
  app.computer.computerTimer = 0.0f;
  app.stepAccumulator = 0.0f;
  int shots = 0;
  int striker = -1;
  int scoreBefore = 0;
  int ballsBefore = 0;
  int dry = 0;  // shots in a row that put no ball down for good
  while (game.state != FrameOver) {
    const GameState state = game.state;
    const ComputerPhase phase = app.computer.computerPhase;
    const int player = game.currentPlayer;
    const auto t0 = std::chrono::steady_clock::now();
    updateGame(kFrameTime);
    const auto t1 = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    if (state == BallInHand && game.state == Aiming) stats[player].placementMs.push_back(ms);
    if (state == Aiming && phase == Think && app.computer.computerPhase == TurnCue) {
      stats[player].decisionMs.push_back(ms);
    }
    if (state == Aiming && game.state == Rolling) {
      striker = player;
      scoreBefore = game.score[player];
      ballsBefore = objectBallsOnTable();
      ++stats[player].shots;
      if (++shots > kMaxShotsPerFrame) return FrameEnd::Abandoned;
    }
    if (state == Rolling && game.state != Rolling && striker >= 0) {
      if (game.messageIsFoul) {
        ++stats[striker].fouls;
      } else if (game.score[striker] > scoreBefore) {
        ++stats[striker].pots;
      }
      striker = -1;
      dry = objectBallsOnTable() < ballsBefore ? 0 : dry + 1;
      if (game.state != FrameOver && dry >= soak::kStalemateShots) return FrameEnd::Stalemate;
    }
  }
  return FrameEnd::Ended;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s LEVEL1 LEVEL2 [FRAMES [SEED]]  (levels 1 Easy, 2 Medium, 3 Hard)\n",
                 argv[0]);
    return 2;
  }
  const int levels[2] = {parseLevel(argv[1]), parseLevel(argv[2])};
  const int frames = argc > 3 ? std::atoi(argv[3]) : 20;
  if (!levels[0] || !levels[1] || frames < 1) {
    std::fprintf(stderr, "levels must be 1-3 and FRAMES at least 1\n");
    return 2;
  }

  headless::reset();
  resetGlobals();
  if (argc > 4) {
    unsigned long long seed = std::strtoull(argv[4], nullptr, 0);
    if (seed != 0) rng.state = seed;
  }
  startMatch(levels[1]);
  game.playerLevel[0] = levels[0];
  game.playerLevel[1] = levels[1];

  PlayerStats stats[2];
  stats[0].level = levels[0];
  stats[1].level = levels[1];
  int abandoned = 0;
  int stalemates = 0;
  long totalPoints[2] = {0, 0};
  for (int f = 0; f < frames; ++f) {
    const FrameEnd end = playFrame(f % 2, stats);
    if (end == FrameEnd::Abandoned) ++abandoned;
    if (end == FrameEnd::Stalemate) ++stalemates;
    totalPoints[0] += game.score[0];
    totalPoints[1] += game.score[1];
  }

  std::printf("%d frames, player 1 %s against player 2 %s, the break alternating\n", frames,
              kLevelNames[levels[0]], kLevelNames[levels[1]]);
  if (abandoned) std::printf("%d frame(s) abandoned after %d shots\n", abandoned, kMaxShotsPerFrame);
  if (stalemates) {
    std::printf("%d frame(s) given up as stalemate: %d shots without a ball down\n", stalemates,
                soak::kStalemateShots);
  }
  std::printf("%-28s %18s %18s\n", "", "player 1", "player 2");
  std::printf("%-28s %18s %18s\n", "level", kLevelNames[levels[0]], kLevelNames[levels[1]]);
  std::printf("%-28s %18d %18d\n", "frames won", game.framesWon[0], game.framesWon[1]);
  auto perFrame = [&](double v) { return v / static_cast<double>(frames); };
  std::printf("%-28s %18.1f %18.1f\n", "points per frame", perFrame(static_cast<double>(totalPoints[0])),
              perFrame(static_cast<double>(totalPoints[1])));
  auto rate = [](const PlayerStats& s) { return s.shots ? 100.0 * s.pots / s.shots : 0.0; };
  std::printf("%-28s %17.1f%% %17.1f%%\n", "pot success (of shots)", rate(stats[0]), rate(stats[1]));
  std::printf("%-28s %18.2f %18.2f\n", "fouls per frame", perFrame(stats[0].fouls), perFrame(stats[1].fouls));
  std::printf("%-28s %18d %18d\n", "highest break", game.bestBreak[0], game.bestBreak[1]);
  std::printf("%-28s %18.1f %18.1f\n", "shots per frame", perFrame(stats[0].shots), perFrame(stats[1].shots));
  std::printf("%-28s %18.3f %18.3f\n", "decision ms, median", percentile(stats[0].decisionMs, 0.5),
              percentile(stats[1].decisionMs, 0.5));
  std::printf("%-28s %18.3f %18.3f\n", "decision ms, 99th percentile", percentile(stats[0].decisionMs, 0.99),
              percentile(stats[1].decisionMs, 0.99));
  std::printf("%-28s %18.3f %18.3f\n", "decision ms, maximum", maxOf(stats[0].decisionMs),
              maxOf(stats[1].decisionMs));
  std::printf("%-28s %18.3f %18.3f\n", "placement ms, maximum", maxOf(stats[0].placementMs),
              maxOf(stats[1].placementMs));
  return 0;
}
