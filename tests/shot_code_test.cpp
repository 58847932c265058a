// A shot as its own record: the replay is the simulation run again, the
// code carries it exactly, and every kind of bad code is refused with its
// line. These tests build their own records; nothing live is touched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "rules/referee.h"
#include "state/layout.h"
#include "shot_code_fuzz_driver.h"
#include "test_support.h"

namespace {

using test_support::put;

// The code's bytes, as the decoder reads them (base64url, no padding).
std::vector<uint8_t> bytesOf(const std::string& code) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : code) {
    acc = (acc << 6) | static_cast<uint32_t>(alphabet.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(acc >> bits));
      acc &= (1u << bits) - 1u;
    }
  }
  return out;
}

std::string codeOf(const std::vector<uint8_t>& bytes) {
  static const char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t v = (static_cast<uint32_t>(bytes[i]) << 16) |
                       (i + 1 < bytes.size() ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    if (i + 1 < bytes.size()) out += alphabet[(v >> 6) & 63];
    if (i + 2 < bytes.size()) out += alphabet[v & 63];
  }
  return out;
}

void putFloat(std::vector<uint8_t>& b, size_t at, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

std::string encode(const ShotStart& s) {
  char out[kShotCodeBufferSize];
  const int n = encodeShotCode(s, out);
  EXPECT_GT(n, 0);
  EXPECT_EQ(std::strlen(out), static_cast<size_t>(n));
  return std::string(out, static_cast<size_t>(n));
}

ShotCodeError read(const std::string& code, ShotCode* out = nullptr) {
  ShotCode c;
  // A buffer of exactly the code's length: the sanitizer build sees any
  // read past it.
  std::vector<char> exact(code.begin(), code.end());
  return readShotCode(exact.data(), exact.size(), out ? out : &c);
}

// The table after a start, and the hash, through playShot.
uint64_t replayHash(const ShotStart& s) {
  Game after;
  Rng r;
  playShot(s, after, r);
  return tableHash(after);
}

// A practice table with the cue ball and the reds where the rack has them,
// aimed at the pack.
ShotStart rackShot(float power) {
  ShotStart s = randomShot(1);
  Game& g = s.game;
  for (int id = 0; id < kBallCount; ++id) put(g, id, kRack[id].x, kRack[id].y);
  g.redsLeft = 15;
  g.colourOn = 0;
  g.colourIndex = 0;
  g.aimAngle = 0.0f;
  g.spinSide = 0.0f;
  g.spinTop = 0.0f;
  s.power = power;
  return s;
}

}  // namespace

// The same start gives the same table, bit for bit, however often it runs,
// and the strike's random draws come from the start's own generator.
TEST(ShotRecord, AReplayIsTheSameShotEveryTime) {
  ShotStart s = randomShot(7);
  s.game.spinSide = 0.9f;  // beyond the miscue threshold: the strike draws
  s.game.spinTop = 0.0f;
  Game a, b;
  Rng ra, rb;
  playShot(s, a, ra);
  playShot(s, b, rb);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  EXPECT_EQ(ra.state, rb.state);
  EXPECT_NE(ra.state, s.rngState) << "the miscue test drew from the start's generator";
  EXPECT_NE(a.state, Rolling);
  EXPECT_EQ(tableHash(a), tableHash(b));

  // Another generator state is another shot as far as the draws go.
  ShotStart other = s;
  other.rngState ^= 0x5555;
  Game c;
  Rng rc;
  playShot(other, c, rc);
  EXPECT_NE(rc.state, ra.state);
}

// The hash reads the table at rest and the rule state, nothing else.
TEST(ShotRecord, TheHashReadsTheTableAndTheRules) {
  const ShotStart s = randomShot(3);
  const uint64_t h = tableHash(s.game);
  struct Case {
    const char* name;
    void (*change)(Game&);
    bool counts;
  };
  const Case cases[] = {
      {"a ball moved", [](Game& g) { g.balls[0].x += 0.001f; }, true},
      {"a ball potted", [](Game& g) { g.balls[0].onTable = 0; }, true},
      {"the score", [](Game& g) { g.score[0] += 1; }, true},
      {"the break", [](Game& g) { g.currentBreak += 1; }, true},
      {"the reds", [](Game& g) { g.redsLeft += 1; }, true},
      {"the state", [](Game& g) { g.state = FrameOver; }, true},
      {"the player", [](Game& g) { g.currentPlayer = 1; }, true},
      {"the aim", [](Game& g) { g.aimAngle += 1.0f; }, false},
      {"the spin", [](Game& g) { g.spinSide = 0.2f; }, false},
      {"the message", [](Game& g) { g.message[0] = 'x'; }, false},
      {"a sound cue", [](Game& g) { g.soundPocket = 1; }, false},
  };
  for (const Case& c : cases) {
    Game g = s.game;
    c.change(g);
    EXPECT_EQ(tableHash(g) != h, c.counts) << c.name;
  }
}

// A code carries its start exactly: decoded, it is the practice start of
// the shot, byte for byte, and its replay reaches the hash it carries.
TEST(ShotCodes, ACodeCarriesItsShotExactly) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    const ShotStart s = randomShot(seed);
    const std::string code = encode(s);
    EXPECT_LE(code.size(), static_cast<size_t>(kShotCodeMaxChars));
    EXPECT_EQ(code.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos)
        << "URL-safe";
    ShotCode got;
    ASSERT_EQ(read(code, &got), ShotCodeError::None) << code;
    const ShotStart want = practiceStartOf(s);
    EXPECT_EQ(std::memcmp(&got.start, &want, sizeof want), 0);
    EXPECT_EQ(got.hash, replayHash(want));
    EXPECT_EQ(encode(got.start), code) << "a code read and written again is the same code";
  }
}

// The practice start keeps the outcome on the bed: a shot played from a
// two-player frame and from its code's start leave the balls where they
// were, bit for bit.
TEST(ShotCodes, ThePracticeStartPlaysTheSameBalls) {
  ShotStart s = rackShot(0.8f);
  s.game.playerLevel[1] = 0;
  s.game.currentPlayer = 1;
  s.game.score[1] = 12;
  s.game.message[0] = 'M';
  Game live, practice;
  Rng a, b;
  playShot(s, live, a);
  playShot(practiceStartOf(s), practice, b);
  EXPECT_EQ(std::memcmp(live.balls, practice.balls, sizeof live.balls), 0);
  EXPECT_EQ(a.state, b.state);
}

// The hashes of the hundred random codes, chained: the same on every build
// the suite runs (Linux, Windows, WebAssembly, ARM64), as shot_code's own
// check compares them over its file of codes.
TEST(ShotCodes, AHundredCodesGiveTheSameHashesEverywhere) {
  uint64_t chain = 1469598103934665603ull;
  for (uint64_t seed = 1; seed <= 100; ++seed) {
    ShotCode c;
    ASSERT_EQ(read(encode(randomShot(seed)), &c), ShotCodeError::None) << seed;
    chain = test_support::fnv1a(&c.hash, sizeof c.hash, chain);
  }
  EXPECT_EQ(chain, 0x8f9c92270d322e2aull) << std::hex << chain;
}

// Every kind of bad code is refused with its own line, and a code cut
// anywhere short is refused without reading past what it was given.
TEST(ShotCodes, EveryKindOfBadCodeIsRefusedWithItsLine) {
  const std::string good = encode(randomShot(11));
  const std::vector<uint8_t> bytes = bytesOf(good);
  ASSERT_EQ(read(good), ShotCodeError::None);
  const int balls = static_cast<int>((bytes.size() - 43) / 8);
  const size_t cue = 43;  // the cue ball's x, the first ball's

  auto with = [&](auto change) {
    std::vector<uint8_t> b = bytes;
    change(b);
    return codeOf(b);
  };
  auto mask = [&](std::vector<uint8_t>& b) {
    return b[1] | (b[2] << 8) | (b[3] << 16);
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::string code;
    ShotCodeError error;
  };
  const Case cases[] = {
      {"empty", "", ShotCodeError::Empty},
      {"too long", good + std::string(kShotCodeMaxChars, 'A'), ShotCodeError::TooLong},
      {"a character no code uses", good.substr(0, 10) + "+" + good.substr(11), ShotCodeError::Malformed},
      {"a space inside", good.substr(0, 10) + " " + good.substr(11), ShotCodeError::Malformed},
      {"a length no bytes give", good + "A", good.size() % 4 == 0 ? ShotCodeError::Malformed
                                                                : ShotCodeError::Truncated},
      {"cut short", good.substr(0, good.size() - 8), ShotCodeError::Truncated},
      {"the header alone", good.substr(0, 40), ShotCodeError::Truncated},
      {"a byte to spare", with([](auto& b) { b.push_back(0); }), ShotCodeError::Truncated},
      {"another version", with([](auto& b) { b[0] = 2; }), ShotCodeError::OtherVersion},
      {"version 0", with([](auto& b) { b[0] = 0; }), ShotCodeError::OtherVersion},
      {"a ball past the last", with([](auto& b) { b[3] |= 0x40; }), ShotCodeError::BadCount},
      {"reds beyond fifteen", with([](auto& b) { b[4] = 16; }), ShotCodeError::BadNumber},
      {"a colour-on flag of 2", with([](auto& b) { b[5] = 2; }), ShotCodeError::BadNumber},
      {"a colour index past the black", with([](auto& b) { b[6] = 6; }), ShotCodeError::BadNumber},
      {"a break above the score", with([](auto& b) { b[7] = 1; b[8] = 0; b[9] = 2; b[10] = 0; }),
       ShotCodeError::BadNumber},
      {"a generator stuck at 0", with([](auto& b) { std::fill(b.begin() + 11, b.begin() + 19, 0); }),
       ShotCodeError::BadNumber},
      {"the aim not a number", with([&](auto& b) { putFloat(b, 19, nan); }), ShotCodeError::BadNumber},
      {"the aim infinite", with([&](auto& b) { putFloat(b, 19, inf); }), ShotCodeError::BadNumber},
      {"the aim far out", with([&](auto& b) { putFloat(b, 19, 5000.0f); }), ShotCodeError::BadNumber},
      {"no power", with([&](auto& b) { putFloat(b, 23, 0.0f); }), ShotCodeError::BadNumber},
      {"power above full", with([&](auto& b) { putFloat(b, 23, 1.01f); }), ShotCodeError::BadNumber},
      {"power not a number", with([&](auto& b) { putFloat(b, 23, nan); }), ShotCodeError::BadNumber},
      {"spin beyond the disc", with([&](auto& b) { putFloat(b, 27, 0.8f); putFloat(b, 31, 0.8f); }),
       ShotCodeError::BadNumber},
      {"spin infinite", with([&](auto& b) { putFloat(b, 31, -inf); }), ShotCodeError::BadNumber},
      {"a ball's place not a number", with([&](auto& b) { putFloat(b, cue, nan); }),
       ShotCodeError::BadNumber},
      {"a ball off the bed", with([&](auto& b) { putFloat(b, cue, kBallMinX - 0.5f); }),
       ShotCodeError::OffBed},
      {"a ball in the cushion", with([&](auto& b) { putFloat(b, cue + 4, kBallMaxY + 0.01f); }),
       ShotCodeError::OffBed},
      {"a ball in a pocket's mouth", with([&](auto& b) { putFloat(b, cue, 108.0f); putFloat(b, cue + 4, 158.0f); }),
       ShotCodeError::OffBed},
      {"two balls overlapping",
       with([&](auto& b) {
         for (int k = 0; k < 8; ++k) b[cue + 8 + k] = b[cue + k];
         float x;
         std::memcpy(&x, &b[cue], 4);
         putFloat(b, cue + 8, x < 550.0f ? x + 10.0f : x - 10.0f);
       }),
       ShotCodeError::Overlap},
      {"no cue ball",
       with([&](auto& b) {
         const uint32_t m = mask(b) & ~1u;
         b[1] = static_cast<uint8_t>(m);
         b.erase(b.begin() + static_cast<long>(cue), b.begin() + static_cast<long>(cue) + 8);
       }),
       ShotCodeError::BadCount},
      {"reds that do not match the count", with([](auto& b) { b[4] = b[4] == 15 ? 14 : b[4] + 1; }),
       ShotCodeError::BadCount},
      {"a hash its replay does not reach", with([](auto& b) { b[35] ^= 1; }), ShotCodeError::HashMismatch},
  };
  ASSERT_GT(balls, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(c.code), c.error) << c.code;
    EXPECT_STRNE(shotCodeErrorLine(c.error), "");
    EXPECT_EQ(std::strchr(shotCodeErrorLine(c.error), '\n'), nullptr) << "one line";
  }
  // Cut anywhere, a code is refused (the sanitizer build checks the reads).
  for (size_t n = 0; n < good.size(); ++n) {
    EXPECT_NE(read(good.substr(0, n)), ShotCodeError::None) << n;
  }
  // Every line its own.
  for (int a = 1; a < kShotCodeErrorCount; ++a) {
    for (int b = a + 1; b < kShotCodeErrorCount; ++b) {
      EXPECT_STRNE(shotCodeErrorLine(static_cast<ShotCodeError>(a)),
                   shotCodeErrorLine(static_cast<ShotCodeError>(b)));
    }
  }
}

// On a practice table the player plays on after a foul or a miss, the
// foul's points go to nobody, a potted cue ball comes back in hand, and
// the black ends the frame without a decider.
TEST(PracticeRules, ThePlayerPlaysOnAndNobodyTakesTheFoul) {
  struct Case {
    const char* name;
    void (*setUp)(Game&);
    GameState state;
    int score;
    const char* message;
  };
  const Case cases[] = {
      {"a miss", [](Game& g) { g.shot.firstHit = 1; }, Aiming, 3, "You missed - play on"},
      {"no ball hit", [](Game& g) { g.shot.firstHit = -1; }, Aiming, 3, "FOUL (no ball hit)! 4 points"},
      {"the cue ball potted",
       [](Game& g) {
         g.shot.firstHit = 1;
         g.shot.cuePotted = 1;
       },
       BallInHand, 3, "FOUL (cue ball potted)! 4 points - cue ball in hand"},
      {"the last black, scores level 0-0 elsewhere",
       [](Game& g) {
         g.redsLeft = 0;
         g.colourIndex = 5;
         g.shot.redsBefore = 0;
         g.shot.colourIndexBefore = 5;
         g.shot.firstHit = kBlackBall;
         g.shot.pottedCount = 1;
         g.shot.potted[0] = kBlackBall;
         g.balls[kBlackBall].onTable = 0;
       },
       FrameOver, 10, "Table cleared - 10 points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    std::memset(&g, 0, sizeof g);
    g.playerLevel[1] = kNoOpponent;
    g.redsLeft = 15;
    g.score[0] = 3;
    g.currentBreak = 3;
    g.winner = -1;
    put(g, kCueBall, 300.0f, 300.0f);
    g.shot.redsBefore = 15;
    g.shot.colourIndexBefore = 0;
    c.setUp(g);
    Rng r = {kRngSeed};
    judgeShot(g, r);
    EXPECT_EQ(g.currentPlayer, 0);
    EXPECT_EQ(g.state, c.state);
    EXPECT_EQ(g.score[0], c.score);
    EXPECT_EQ(g.score[1], 0) << "no opponent takes points";
    EXPECT_STREQ(g.message, c.message);
  }
}

// The fuzzer's rule over mutations of real codes: a character changed, a
// run cut out or repeated, bytes of anything. Whatever the decoder accepts
// is a code the game writes; all else is refused with its line.
TEST(ShotCodes, MutatedCodesAreRefusedOrExact) {
  Rng r = {0x1234567ull};
  auto below = [&](size_t n) { return static_cast<size_t>(rngNext(r) % (n == 0 ? 1 : n)); };
  int accepted = 0;
  for (int k = 0; k < 3000; ++k) {
    std::string code = encode(randomShot(1 + k % 25));
    switch (k % 4) {
      case 0: code[below(code.size())] = static_cast<char>(rngNext(r)); break;
      case 1: code.erase(below(code.size()), 1 + below(8)); break;
      case 2: code.insert(below(code.size()), code.substr(below(code.size()), 4)); break;
      default: break;  // unchanged
    }
    std::vector<uint8_t> exact(code.begin(), code.end());
    EXPECT_EQ(shot_fuzz::run(exact.data(), exact.size()), "") << code;
    accepted += read(code) == ShotCodeError::None ? 1 : 0;
  }
  EXPECT_GE(accepted, 750) << "the unchanged codes at least";
}
