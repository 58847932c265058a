// soak: computer against computer for many frames at every pair of levels,
// headless, with the invariants of the soak test checked after every shot;
// prints frames, shots, game frames, violations, stalemates and time per
// pairing, and the longest run of shots without a ball down in a frame that
// ended.
//
//   soak [FRAMES [LEVEL1 LEVEL2]]
//
// FRAMES (default 900) is the total over the nine pairings of Easy, Medium
// and Hard, shared out evenly; with two levels given (1-3) only that pairing
// plays all of them. The break alternates as in a match. A violated
// invariant is printed, counted, and play goes on with a fresh frame; the
// status is 1 when any was found. A stalemate (the computers looping, no
// ball going down) is printed and counted apart: it is no violation.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "soak_play.h"
#include "app/game.h"
#include "app/input.h"
#include "platform/headless/headless.h"

namespace {

constexpr int kMaxPrinted = 20;  // violations, and stalemates, printed in full

int parseLevel(const char* s) {
  const int level = std::atoi(s);
  return level >= 1 && level <= 3 ? level : 0;
}

struct Pairing {
  int levels[2];
  int frames;
};

}  // namespace

int main(int argc, char** argv) {
  const long total = argc > 1 ? std::atol(argv[1]) : 900;
  if (total < 1 || argc == 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s [FRAMES [LEVEL1 LEVEL2]]  (levels 1 Easy, 2 Medium, 3 Hard)\n",
                 argv[0]);
    return 2;
  }
  Pairing pairings[9];
  int count = 0;
  if (argc == 4) {
    pairings[0] = Pairing{{parseLevel(argv[2]), parseLevel(argv[3])}, static_cast<int>(total)};
    if (!pairings[0].levels[0] || !pairings[0].levels[1]) {
      std::fprintf(stderr, "levels must be 1-3\n");
      return 2;
    }
    count = 1;
  } else {
    const int each = static_cast<int>((total + 8) / 9);
    for (int a = 1; a <= 3; ++a) {
      for (int b = 1; b <= 3; ++b) pairings[count++] = Pairing{{a, b}, each};
    }
  }

  resetGlobals();
  headless::reset();
  soak::Totals all;
  long violations = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int p = 0; p < count; ++p) {
    const Pairing& pairing = pairings[p];
    const auto t0 = std::chrono::steady_clock::now();
    soak::Totals totals;
    long found = 0;
    startMatch(pairing.levels[1]);
    game.playerLevel[0] = pairing.levels[0];
    for (int frame = 0; frame < pairing.frames; ++frame) {
      const soak::FrameEnd end = soak::playFrame(totals);
      if (end.kind != soak::FrameEnd::Ended) {
        const bool violation = end.kind == soak::FrameEnd::Violation;
        const long printed =
            violation ? violations + found : all.stalemates + totals.stalemates - 1;
        if (printed < kMaxPrinted) {
          std::printf("%s levels %d/%d frame %d: %s\n", violation ? "VIOLATION" : "stalemate",
                      pairing.levels[0], pairing.levels[1], frame, end.what.c_str());
        }
        if (violation) ++found;
        newFrame(frame % 2 == 0 ? 1 : 0);
        continue;
      }
      onKeyDown(Key::Enter, true);  // next frame, the other player breaks
      if (game.state != BallInHand) {
        if (violations + found < kMaxPrinted) std::printf("VIOLATION: Enter did not rack\n");
        ++found;
        newFrame(frame % 2 == 0 ? 1 : 0);
      }
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("levels %d/%d: %ld frames, %ld shots, %ld game frames, %ld violations, "
                "%ld stalemates, %.1f s\n",
                pairing.levels[0], pairing.levels[1], totals.frames, totals.shots, totals.updates,
                found, totals.stalemates, s);
    std::fflush(stdout);
    all.frames += totals.frames;
    all.stalemates += totals.stalemates;
    all.shots += totals.shots;
    all.updates += totals.updates;
    if (totals.longestDry > all.longestDry) all.longestDry = totals.longestDry;
    violations += found;
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("total: %ld frames, %ld shots, %ld game frames, %ld violations, %ld stalemates, "
              "%.1f s\n",
              all.frames, all.shots, all.updates, violations, all.stalemates, s);
  std::printf("longest run of shots without a ball down in a frame that ended: %d "
              "(a stalemate at %d)\n",
              all.longestDry, soak::kStalemateShots);
  return violations == 0 ? 0 : 1;
}
