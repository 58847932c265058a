// Start-up cost of synthesizing the whole sound bank.
#include <benchmark/benchmark.h>

#include "app/game.h"
#include "audio/sound.h"

namespace {

void BM_BuildSoundBank(benchmark::State& state) {
  uint32_t seed = kNoiseSeed;
  for (auto _ : state) {
    buildSoundBank(seed);
    benchmark::DoNotOptimize(soundBank);
  }
}
// Every build keeps its buffers for the run, so the count stays small.
BENCHMARK(BM_BuildSoundBank)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
