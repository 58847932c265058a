// The runs of set bits that the restore of marked blocks and the stretch
// walk: every run found, in order, at both ends of the word.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "state/helpers.h"

namespace {

TEST(BitRuns, EveryRunLowestFirst) {
  using Runs = std::vector<std::pair<int, int>>;
  struct Case {
    const char* name;
    uint64_t mask;
    Runs runs;
  };
  const Case cases[] = {
      {"nothing set", 0, {}},
      {"the lowest bit", 1, {{0, 0}}},
      {"the top bit", 1ull << 63, {{63, 63}}},
      {"all 64 bits", ~0ull, {{0, 63}}},
      {"a run up to the top bit", ~0ull << 60, {{60, 63}}},
      {"a run from the bottom", 0x7Full, {{0, 6}}},
      {"alternating bits", 0xA5ull, {{0, 0}, {2, 2}, {5, 5}, {7, 7}}},
      {"both ends and the middle", (1ull << 63) | (0xFull << 30) | 3ull, {{0, 1}, {30, 33}, {63, 63}}},
  };
  for (const Case& c : cases) {
    Runs found;
    forBitRuns(c.mask, [&](int first, int last) { found.emplace_back(first, last); });
    EXPECT_EQ(found, c.runs) << c.name;
  }
}

}  // namespace
