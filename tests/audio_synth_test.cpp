// The synthesized sound bank: lengths, first samples, loudness, and the
// same eight buffers on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "audio/sound.h"
#include "state/float_math.h"

namespace {

struct BankBuffer {
  const char* name;
  const int16_t* samples;
  int count;
};

// The bank in its build order.
void bankBuffers(const SoundBank& soundBank, BankBuffer out[8]) {
  const BankBuffer all[8] = {
      {"light click", soundBank.clickSounds[0], 1543},
      {"medium click", soundBank.clickSounds[1], 1543},
      {"hard click", soundBank.clickSounds[2], 1543},
      {"soft cushion", soundBank.cushionSoft, 2866},
      {"hard cushion", soundBank.cushionHard, 2866},
      {"pocket", soundBank.pocketSound, 9922},
      {"strike", soundBank.strikeSound, 2205},
      {"foul", soundBank.foulSound, 8379},
  };
  for (int k = 0; k < 8; ++k) out[k] = all[k];
}

// FNV-1a over the samples as little-endian bytes.
uint64_t digest(const int16_t* samples, int count, uint64_t h = 1469598103934665603ull) {
  for (int i = 0; i < count; ++i) {
    const uint16_t u = static_cast<uint16_t>(samples[i]);
    h = (h ^ (u & 0xFFu)) * 1099511628211ull;
    h = (h ^ (u >> 8)) * 1099511628211ull;
  }
  return h;
}

uint64_t bankDigest(const SoundBank& bank) {
  BankBuffer b[8];
  bankBuffers(bank, b);
  uint64_t h = 1469598103934665603ull;
  for (const BankBuffer& buffer : b) h = digest(buffer.samples, buffer.count, h);
  return h;
}

// The noise generator written out independently: state after k steps.
uint32_t lcgAfter(uint32_t seed, int steps) {
  for (int i = 0; i < steps; ++i) seed = seed * 1664525u + 1013904223u;
  return seed;
}

float noiseOf(uint32_t state) {
  return static_cast<float>((state >> 8) & 0xFFFFu) / 32768.0f - 1.0f;
}

struct SoundBankTest : ::testing::Test {
  std::unique_ptr<SoundBank> owned = std::make_unique<SoundBank>();
  SoundBank& bank = *owned;
  uint32_t seed = kNoiseSeed;  // the synthesizer's noise state
};

TEST_F(SoundBankTest, BufferLengthsByKind) {
  const SoundKind kinds[] = {SoundKind::Click, SoundKind::Cushion, SoundKind::Pocket,
                             SoundKind::Strike, SoundKind::Foul};
  const int lengths[] = {1543, 2866, 9922, 2205, 8379};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(soundLength(kinds[k]), lengths[k]) << "kind " << k;
}

TEST_F(SoundBankTest, NoiseStartsWithTheKnownSequence) {
  EXPECT_EQ(seed, 12345u);
  const float expected[] = {-0.553833008f, -0.527526855f, -0.90423584f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(noise(seed), expected[i]) << "value " << i;
    EXPECT_EQ(seed, lcgAfter(12345u, i + 1));
  }
  // States chosen so the next one has its bits 8-23 all clear, then all set.
  seed = 0x25d60fe5u;
  EXPECT_EQ(noise(seed), -1.0f);
  EXPECT_EQ(seed, 0u);
  seed = 0x0a7d4ae5u;
  EXPECT_EQ(noise(seed), 1.0f - 1.0f / 32768.0f);
  for (int i = 0; i < 100000; ++i) {
    const float n = noise(seed);
    ASSERT_GE(n, -1.0f);
    ASSERT_LT(n, 1.0f);
  }
}

TEST_F(SoundBankTest, FirstSamples) {
  buildSoundBank(bank, seed);
  BankBuffer b[8];
  bankBuffers(bank, b);
  // Every sine is 0 at t = 0, so a noisy sound opens with pure noise: the
  // noise value is the first of its buffer, after the buffers built before.
  struct Case {
    int buffer;
    int noiseStep;  // noise values drawn before this buffer's first
    float amplitude;
    float gain;
  };
  const Case noisy[] = {
      {0, 0, 0.5f, 0.35f},         {1, 1543, 0.5f, 0.65f},
      {2, 2 * 1543, 0.5f, 1.0f},   {3, 3 * 1543, 0.3f, 0.45f},
      {4, 3 * 1543 + 2866, 0.3f, 0.95f},
      {6, 3 * 1543 + 2 * 2866 + 9922, 0.4f, 0.8f},
  };
  for (const Case& c : noisy) {
    const float n = noiseOf(lcgAfter(12345u, c.noiseStep + 1));
    const int expected = static_cast<int>(n * c.amplitude * c.gain * 28000.0f);
    EXPECT_EQ(b[c.buffer].samples[0], expected) << b[c.buffer].name;
  }
  EXPECT_EQ(b[0].samples[0], -2713);

  // The pocket's phase has taken its first step, and its rattle is at 0.4
  // strength (its switching sine is 0, not above it).
  const float pocketPhase = 330.0f * 6.2832f / 22050.0f;
  const float pocketNoise = noiseOf(lcgAfter(12345u, 3 * 1543 + 2 * 2866 + 1));
  const float pocket = gameSin(pocketPhase) * 0.8f + pocketNoise * 0.25f * 0.4f;
  EXPECT_EQ(b[5].samples[0], static_cast<int>(pocket * 0.9f * 28000.0f));

  // The foul buzz has no noise, and its first sample already has a phase.
  const float phi = 150.0f * 6.2832f / 22050.0f;
  const float foul = (gameSin(phi) + 0.5f * gameSin(2.0f * phi) + 0.3f * gameSin(3.0f * phi)) *
                     0.35f * 0.9f;
  EXPECT_EQ(b[7].samples[0], static_cast<int>(foul * 28000.0f));
  EXPECT_EQ(b[7].samples[0], 1091);
}

TEST_F(SoundBankTest, LoudestSampleIsFullScale) {
  buildSoundBank(bank, seed);
  BankBuffer b[8];
  bankBuffers(bank, b);
  const int loudest[8] = {9958, 15135, 28000, 13054, 28000, 25422, 28000, 12469};
  for (int k = 0; k < 8; ++k) {
    int peak = 0;
    for (int i = 0; i < b[k].count; ++i) peak = std::max(peak, std::abs(b[k].samples[i]));
    EXPECT_EQ(peak, loudest[k]) << b[k].name;
  }
}

TEST_F(SoundBankTest, EveryRunBuildsTheSameBank) {
  buildSoundBank(bank, seed);
  const uint64_t first = bankDigest(bank);
  // Each noisy sample drew exactly one noise value; the foul drew none.
  EXPECT_EQ(seed, lcgAfter(12345u, 3 * 1543 + 2 * 2866 + 9922 + 2205));
  EXPECT_EQ(first, 0x955cbeed3f7680eaull);

  // A second bank of its own, and the first one built again over itself.
  auto second = std::make_unique<SoundBank>();
  seed = kNoiseSeed;
  buildSoundBank(*second, seed);
  EXPECT_EQ(bankDigest(*second), first);
  seed = kNoiseSeed;
  buildSoundBank(bank, seed);
  EXPECT_EQ(bankDigest(bank), first);
}

TEST_F(SoundBankTest, BuildOrderShapesTheNoisySounds) {
  buildSoundBank(bank, seed);
  BankBuffer b[8];
  bankBuffers(bank, b);
  // Built first, from the starting seed, the strike takes the click's
  // noise values and comes out different; the noiseless foul does not.
  seed = kNoiseSeed;
  std::vector<int16_t> strikeFirst(2205);
  synthesizeSound(SoundKind::Strike, 0.8f, seed, strikeFirst.data());
  EXPECT_NE(digest(strikeFirst.data(), 2205), digest(b[6].samples, 2205));
  seed = 777u;
  std::vector<int16_t> foulAnySeed(8379);
  synthesizeSound(SoundKind::Foul, 0.9f, seed, foulAnySeed.data());
  EXPECT_EQ(seed, 777u);
  EXPECT_EQ(digest(foulAnySeed.data(), 8379), digest(b[7].samples, 8379));
}

}  // namespace
