// Start-up cost of synthesizing the whole sound bank.
#include <benchmark/benchmark.h>

#include <memory>

#include "audio/sound.h"

namespace {

void BM_BuildSoundBank(benchmark::State& state) {
  auto bank = std::make_unique<SoundBank>();
  uint32_t seed = kNoiseSeed;
  for (auto _ : state) {
    buildSoundBank(*bank, seed);
    benchmark::DoNotOptimize(bank->foulSound[0]);
  }
}
BENCHMARK(BM_BuildSoundBank)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
