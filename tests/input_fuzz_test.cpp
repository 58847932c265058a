// Long random input sequences in every state and mode must keep the game's
// invariants (a bounded run of the same driver the libFuzzer target uses).
#include <gtest/gtest.h>

#include <vector>

#include "input_fuzz_driver.h"
#include "input_fuzz_seeds.h"

namespace {

#ifdef NDEBUG
constexpr int kSequences = 40;
#else
constexpr int kSequences = 8;
#endif
constexpr size_t kBytesPerSequence = 60000;

// Bytes biased towards a playable game: start a match, place, aim, charge,
// release and let frames pass, with every other event mixed in.
std::vector<uint8_t> sequence(uint64_t seed) {
  Rng local{seed};
  std::vector<uint8_t> bytes;
  bytes.reserve(kBytesPerSequence);
  while (bytes.size() < kBytesPerSequence) {
    local.state ^= local.state << 13;
    local.state ^= local.state >> 7;
    local.state ^= local.state << 17;
    bytes.push_back(static_cast<uint8_t>(local.state >> 24));
  }
  // Open with a match at a level the seed picks, so most time is in game.
  const uint8_t start[] = {0, 1, static_cast<uint8_t>(1 + seed % 4)};
  bytes.insert(bytes.begin(), start, start + 3);
  return bytes;
}

TEST(InputFuzz, RandomSequencesKeepTheInvariants) {
  fuzz::Stats total;
  for (int s = 0; s < kSequences; ++s) {
    std::vector<uint8_t> bytes = sequence(0x9E3779B97F4A7C15ull * (s + 1));
    fuzz::Stats stats;
    std::string fault = fuzz::run(bytes.data(), bytes.size(), &stats);
    ASSERT_TRUE(fault.empty()) << "sequence " << s << ": " << fault;
    total.events += stats.events;
    total.strikes += stats.strikes;
    total.frameOvers += stats.frameOvers;
  }
  std::printf("input fuzz: %ld events, %ld shots, %ld frames ended, %d sequences\n", total.events,
              total.strikes, total.frameOvers, kSequences);
  // The sequences must reach play, not just the menu.
  EXPECT_GT(total.strikes, kSequences);
  EXPECT_GT(total.frameOvers, 0);
}

TEST(InputFuzz, ExtremeInputsOnAnEmptyStart) {
  // Hand-picked: clicks at the 16-bit extremes in a 1 x 1 window, a stall,
  // then the same after a match has started.
  const uint8_t bytes[] = {9, 2, 4, 1, 1, 1, 13, 0, 0, 1, 1, 2, 1, 0, 0, 5, 1, 1, 1, 9, 1,
                           4, 1, 1, 1, 13, 8, 2, 1, 1, 1, 13, 0, 4, 3, 90, 85, 15, 30};
  EXPECT_EQ(fuzz::run(bytes, sizeof bytes), "");
  // Found by the fuzzer: a press in a 1 x 1 window lies so far away that the
  // spin widget's squared distance overflowed 32 bits.
  const uint8_t farPress[] = {0x0, 0x5d, 0x1, 0x4, 0x6, 0x6};
  EXPECT_EQ(fuzz::run(farPress, sizeof farPress), "");
}

// The fuzzer's seeds replay as they were written and play whole frames,
// so mutation starts from long inputs that reach every state.
TEST(InputFuzz, SeedsPlayWholeFrames) {
  const std::vector<std::vector<uint8_t>> seeds = fuzz::seedCorpus();
  ASSERT_EQ(seeds.size(), 4u);
  for (size_t k = 0; k < seeds.size(); ++k) {
    SCOPED_TRACE(k);
    fuzz::Stats stats;
    EXPECT_EQ(fuzz::run(seeds[k].data(), seeds[k].size(), &stats), "");
    std::printf("seed %zu: %zu bytes, %ld events, %ld shots, %ld frames ended\n", k, seeds[k].size(),
                stats.events, stats.strikes, stats.frameOvers);
    EXPECT_EQ(stats.frameOvers, 1) << "the seed does not play a whole frame";
    EXPECT_GT(stats.strikes, 3);
    EXPECT_GT(seeds[k].size(), 1000u) << "longer than libFuzzer grows inputs by itself";
  }
  // The last seed racks the next frame after the concession.
  EXPECT_EQ(game.state, BallInHand);
  EXPECT_EQ(game.framesWon[0] + game.framesWon[1], 1);
}

}  // namespace
