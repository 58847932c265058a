// The game's own float functions against the C library's, on the inputs
// the game gives them: angles, sound envelopes, friction logs, highlight
// powers. bench/main.cpp prints each as a ratio to the library's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "state/float_math.h"

namespace {

// A power of two, so the odd stride in runTwo visits each index once.
constexpr int kInputs = 4096;

// Fills the inputs from a fixed seed, so a game function and its library rival get the same values
// in every run.
std::vector<float> spread(float lo, float hi) {
  std::vector<float> v(kInputs);
  uint32_t s = 12345u;
  for (float& x : v) {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
    s = s * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly and scale to [0, 1): 8388608 gives 0.5, which is 0 for
    // the range -4 to 4.
    x = lo + (hi - lo) * static_cast<float>(s >> 8) * (1.0f / 16777216.0f);
  }
  return v;
}

template <class F>
void runOne(benchmark::State& state, float lo, float hi, F f) {
  const std::vector<float> in = spread(lo, hi);
  for (auto _ : state) {
    float sum = 0.0f;
    // Summing makes every result count, so no call can be optimised away.
    for (float x : in) sum += f(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kInputs);
}

template <class F>
void runTwo(benchmark::State& state, F f) {
  const std::vector<float> a = spread(-1100.0f, 1100.0f), b = spread(-700.0f, 700.0f);
  for (auto _ : state) {
    float sum = 0.0f;
    // Both arrays come from the same seed, so b[i] is a[i] * 7 / 11 and equal indices would give
    // one constant ratio. The stride of 7 pairs different draws: a[1] goes with b[7].
    for (int i = 0; i < kInputs; ++i) sum += f(a[i], b[(i * 7) % kInputs]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kInputs);
}

void BM_GameSin(benchmark::State& s) { runOne(s, -4.0f, 4.0f, gameSin); }
// std::sin is overloaded and cannot be deduced as F; the lambda picks the float version.
void BM_LibrarySin(benchmark::State& s) { runOne(s, -4.0f, 4.0f, [](float x) { return std::sin(x); }); }
void BM_GameCos(benchmark::State& s) { runOne(s, -4.0f, 4.0f, gameCos); }
void BM_LibraryCos(benchmark::State& s) { runOne(s, -4.0f, 4.0f, [](float x) { return std::cos(x); }); }
void BM_GameExp(benchmark::State& s) { runOne(s, -20.0f, 0.0f, gameExp); }
void BM_LibraryExp(benchmark::State& s) { runOne(s, -20.0f, 0.0f, [](float x) { return std::exp(x); }); }
void BM_GameLog(benchmark::State& s) { runOne(s, 1.0f, 6.7f, gameLog); }
void BM_LibraryLog(benchmark::State& s) { runOne(s, 1.0f, 6.7f, [](float x) { return std::log(x); }); }
void BM_GamePow(benchmark::State& s) {
  // Results run from about 0.00006 at 0.75 up to 1.
  runOne(s, 0.75f, 1.0f, [](float h) { return gamePow(h, 34.0f); });
}
void BM_LibraryPow(benchmark::State& s) {
  runOne(s, 0.75f, 1.0f, [](float h) { return std::pow(h, 34.0f); });
}
// Both arguments take either sign, so all four quadrants occur.
void BM_GameAtan2(benchmark::State& s) { runTwo(s, gameAtan2); }
void BM_LibraryAtan2(benchmark::State& s) {
  runTwo(s, [](float y, float x) { return std::atan2(y, x); });
}

// bench/main.cpp finds these by name; a renamed one silently loses its ratio line.
BENCHMARK(BM_GameSin);
BENCHMARK(BM_LibrarySin);
BENCHMARK(BM_GameCos);
BENCHMARK(BM_LibraryCos);
BENCHMARK(BM_GameExp);
BENCHMARK(BM_LibraryExp);
BENCHMARK(BM_GameLog);
BENCHMARK(BM_LibraryLog);
BENCHMARK(BM_GamePow);
BENCHMARK(BM_LibraryPow);
BENCHMARK(BM_GameAtan2);
BENCHMARK(BM_LibraryAtan2);

}  // namespace
