// A shot as a record of its own: its start, its replay, the digest of the
// table it leaves, and its code.
#include "rules/referee.h"

#include <cmath>
#include <cstring>

#include "state/float_math.h"
#include "state/helpers.h"
#include "state/layout.h"

namespace {

// ---- Constants ------------------------------------------------------------------

constexpr int kHeaderBytes = 43;
constexpr float kMaxAngle = 1000.0f;  // rad; fine aim turns the cue without wrapping it
// The slack lets through a spin on the rim of the disc whose squared length rounds slightly above
// the limit.
constexpr float kMaxSpinSq = kSpinLimit * kSpinLimit + 1e-4f;
// Two balls at rest never lie closer than this (the step keeps them 14
// apart); a code with a closer pair was not made by the game.
constexpr float kOverlapSq = 13.9f * 13.9f;
// The score and the break each travel in two bytes, so this is the largest value put16 can carry
// whole.
constexpr uint32_t kMaxScore = 65535;
constexpr int kColours = 6;

// A character's position here is its six-bit value. sixBits is the inverse and must change along
// with it.
constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Indexed by the value of ShotCodeError, so the order must follow the enum. The size is fixed by
// the count, so a forgotten line at the end would still compile and leave a null pointer.
constexpr const char* kErrorLines[kShotCodeErrorCount] = {
    "",
    "Shot code refused: it is empty",
    "Shot code refused: it is too long",
    "Shot code refused: it is not a well-formed code",
    "Shot code refused: it is cut short or has bytes to spare",
    "Shot code refused: it is from another version of the game",
    "Shot code refused: a number in it is not finite or out of range",
    "Shot code refused: its balls do not fit its rule state",
    "Shot code refused: a ball in it is off the bed",
    "Shot code refused: two balls in it overlap",
    "Shot code refused: its replay does not reach its hash",
};

// ---- Local functions ----------------------------------------------------------

uint64_t fnvWord(uint64_t h, uint32_t w) {
  // Bytes are taken by shifting, lowest first, so the digest does not depend on the byte order of
  // the machine.
  for (int k = 0; k < 4; ++k) {
    h = (h ^ ((w >> (8 * k)) & 255u)) * 1099511628211ull;
  }
  return h;
}

// Gives -1 for anything outside the alphabet, including '=', '+' and '/', which decodeBase64 turns
// into a refusal.
int sixBits(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// Little-endian writes and reads of the code's bytes.
void put16(uint8_t* p, uint32_t v) {
  // Bits above the sixteenth are dropped silently, so the caller has to check the range first, as
  // encodeShotCode does.
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}
void put64(uint8_t* p, uint64_t v) {
  for (int k = 0; k < 8; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}
uint32_t get16(const uint8_t* p) { return p[0] | (static_cast<uint32_t>(p[1]) << 8); }
uint32_t get32(const uint8_t* p) {
  uint32_t v = 0;
  // The cast comes before the shift: a plain byte would be promoted to int, and a high byte
  // shifted by 24 would run into the sign bit.
  for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(p[k]) << (8 * k);
  return v;
}
uint64_t get64(const uint8_t* p) {
  uint64_t v = 0;
  for (int k = 0; k < 8; ++k) v |= static_cast<uint64_t>(p[k]) << (8 * k);
  return v;
}
// The exact bits are kept, not a rounded decimal, because the replay has to start from the very
// same numbers.
void putFloat(uint8_t* p, float f) { put32(p, bitCast<uint32_t>(f)); }
// Any bit pattern comes through, infinities and NaN included, so each float read this way needs a
// finiteness test afterwards.
float getFloat(const uint8_t* p) { return bitCast<float>(get32(p)); }

// Three bytes become four characters. A tail of one byte gives two characters and a tail of two
// gives three, with no padding: 67 bytes (the header and three balls) make 88 + 2 = 90 characters.
// The terminator is written but not counted in the result.
int encodeBase64(const uint8_t* data, int n, char* out) {
  int k = 0;
  for (int i = 0; i < n; i += 3) {
    const uint32_t b0 = data[i];
    const uint32_t b1 = i + 1 < n ? data[i + 1] : 0;
    const uint32_t b2 = i + 2 < n ? data[i + 2] : 0;
    const uint32_t v = (b0 << 16) | (b1 << 8) | b2;
    out[k++] = kAlphabet[(v >> 18) & 63];
    out[k++] = kAlphabet[(v >> 12) & 63];
    if (i + 1 < n) out[k++] = kAlphabet[(v >> 6) & 63];
    if (i + 2 < n) out[k++] = kAlphabet[v & 63];
  }
  out[k] = '\0';
  return k;
}

// The bytes of len characters into out (kShotCodeMaxBytes at most); false
// on a character outside the alphabet, a length no byte count gives, or
// bits set past the last byte.
bool decodeBase64(const char* text, size_t len, uint8_t* out, int* n) {
  // One character left over carries only six bits, too few for a byte.
  if (len % 4 == 1) return false;
  uint32_t acc = 0;
  int bits = 0;
  int k = 0;
  for (size_t i = 0; i < len; ++i) {
    const int v = sixBits(text[i]);
    if (v < 0) return false;
    // acc holds the bits not yet written out. After two characters there are 12: the top 8 leave
    // as a byte and 4 wait for the next character. The mask clears what was written, so at the end
    // acc is just the unused tail.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out[k++] = static_cast<uint8_t>(acc >> bits);
      acc &= (1u << bits) - 1u;
    }
  }
  // Tail bits must be zero, so that the same bytes have only one spelling: "AA" decodes to a
  // single zero byte, while "AB" leaves a 1 in the tail and is refused.
  if (acc != 0) return false;
  *n = k;
  return true;
}

bool finiteIn(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// Within the ball-centre limits and outside every capture circle: where
// a ball can rest.
bool onBed(const Ball& b) {
  // Written as a negated "inside" test so that a NaN coordinate, which fails each comparison,
  // counts as off the bed.
  if (!(b.x >= kBallMinX && b.x <= kBallMaxX && b.y >= kBallMinY && b.y <= kBallMaxY)) return false;
  for (const Pocket& p : kPockets) {
    const float dx = b.x - p.x;
    const float dy = b.y - p.y;
    if (dx * dx + dy * dy < p.radius * p.radius) return false;
  }
  return true;
}

// The balls of g against its rule state, as play leaves them: as many reds
// on the bed as redsLeft; every colour on while reds remain or a colour is
// on, else exactly those from the ball on up; the cue ball on.
bool countsFit(const Game& g) {
  if (!g.balls[kCueBall].onTable) return false;
  int reds = 0;
  for (int id = 1; id < kFirstColour; ++id) reds += g.balls[id].onTable ? 1 : 0;
  if (reds != g.redsLeft) return false;
  // With the last red gone but its colour still to play, colourOn is 1, so this is not yet the
  // colour phase and all six colours must be on the bed.
  const bool colourPhase = g.redsLeft == 0 && g.colourOn == 0;
  if (!colourPhase && g.colourIndex != 0) return false;
  for (int k = 0; k < kColours; ++k) {
    // With colourIndex 2 in the colour phase, colours 0 and 1 must be gone and 2 to 5 present. An
    // extra colour is refused just as a missing one is.
    const bool want = !colourPhase || k >= g.colourIndex;
    if ((g.balls[kFirstColour + k].onTable != 0) != want) return false;
  }
  return true;
}

// The first failing test names the error: places are checked ball by ball, then pairs, then the
// counts. The pair distances are therefore computed on finite numbers only.
ShotCodeError checkLayout(const Game& g) {
  for (int i = 0; i < kBallCount; ++i) {
    const Ball& a = g.balls[i];
    if (!a.onTable) continue;
    if (!std::isfinite(a.x) || !std::isfinite(a.y)) return ShotCodeError::BadNumber;
    if (!onBed(a)) return ShotCodeError::OffBed;
  }
  for (int i = 0; i < kBallCount; ++i) {
    if (!g.balls[i].onTable) continue;
    for (int j = i + 1; j < kBallCount; ++j) {
      if (!g.balls[j].onTable) continue;
      const float dx = g.balls[i].x - g.balls[j].x;
      const float dy = g.balls[i].y - g.balls[j].y;
      if (dx * dx + dy * dy < kOverlapSq) return ShotCodeError::Overlap;
    }
  }
  return countsFit(g) ? ShotCodeError::None : ShotCodeError::BadCount;
}

}  // namespace

// ---- The shot record ---------------------------------------------------------------

ShotStart shotStartOf(const Game& g, const Rng& r, float power) {
  ShotStart s;
  // Also sets spare to 0, which no assignment below does.
  std::memset(&s, 0, sizeof s);
  s.game = g;
  s.rngState = r.state;
  s.power = power;
  return s;
}

void strikeShot(const ShotStart& s, Game& out, Rng& outRng) {
  out = s.game;
  // The generator is set before the strike because strikeCue is handed it.
  outRng.state = s.rngState;
  strikeCue(out, outRng, s.power);
}

void playShot(const ShotStart& s, Game& out, Rng& outRng) {
  strikeShot(s, out, outRng);
  // Starts empty for each shot and is then carried from step to step.
  StepMemory memory{};
  // As the live loop: a step, then the test for rest, judged at the first.
  do {
    advanceShot(out, memory);
  } while (!ballsAtRest(out));
  // Judging belongs to the replay: it changes the scores, the turn and re-spotted balls, all of
  // which tableHash reads, and it may draw from outRng.
  judgeShot(out, outRng);
}

uint64_t tableHash(const Game& g) {
  uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < kBallCount; ++i) {
    const Ball& b = g.balls[i];
    // The flag goes in for every ball, the place only for those on the bed, so where a potted
    // ball's coordinates were left does not affect the digest.
    h = fnvWord(h, b.onTable ? 1u : 0u);
    if (!b.onTable) continue;
    h = fnvWord(h, bitCast<uint32_t>(b.x));
    h = fnvWord(h, bitCast<uint32_t>(b.y));
  }
  // Existing codes carry a digest of exactly these fields in this order. Adding, removing or
  // moving one makes their replays end in HashMismatch.
  const int32_t fields[] = {g.redsLeft, g.colourOn,     g.colourIndex, g.score[0], g.score[1],
                            g.currentBreak, g.currentPlayer, g.state, g.winner};
  for (int32_t f : fields) h = fnvWord(h, static_cast<uint32_t>(f));
  return h;
}

// ---- Shot codes -------------------------------------------------------------------

const char* shotCodeErrorLine(ShotCodeError e) {
  const int i = static_cast<int>(e);
  return i >= 0 && i < kShotCodeErrorCount ? kErrorLines[i] : kErrorLines[0];
}

ShotStart practiceStartOf(const ShotStart& s) {
  const Game& from = s.game;
  ShotStart p;
  std::memset(&p, 0, sizeof p);
  Game& g = p.game;
  for (int id = 0; id < kBallCount; ++id) {
    Ball& b = g.balls[id];
    b.onTable = from.balls[id].onTable ? 1 : 0;
    // A code carries no place for a ball off the bed, so it gets its rack place here and in
    // decodeShotCode alike.
    b.x = b.onTable ? from.balls[id].x : kRack[id].x;
    b.y = b.onTable ? from.balls[id].y : kRack[id].y;
  }
  g.state = Aiming;
  g.playerLevel[1] = kNoOpponent;
  g.score[0] = from.score[from.currentPlayer & 1];
  g.currentBreak = from.currentBreak;
  // The best break is not carried in a code, so it is set from the break, as decodeShotCode does.
  g.bestBreak[0] = from.currentBreak;
  g.redsLeft = from.redsLeft;
  g.colourOn = from.colourOn;
  g.colourIndex = from.colourIndex;
  g.aimAngle = from.aimAngle;
  g.spinSide = from.spinSide;
  g.spinTop = from.spinTop;
  g.winner = -1;
  p.rngState = s.rngState;
  p.power = s.power;
  return p;
}

int encodeShotCode(const ShotStart& s, char* out) {
  // Leaves a terminated, empty text in out when the shot is refused below.
  out[0] = '\0';
  const ShotStart p = practiceStartOf(s);
  const Game& g = p.game;
  if (g.score[0] < 0 || static_cast<uint32_t>(g.score[0]) > kMaxScore || g.currentBreak < 0 ||
      g.currentBreak > g.score[0]) {
    return 0;
  }
  Game after;
  Rng r;
  // The practice start is replayed, not s itself, because that is what a reader of the code will
  // run. The score and turn in the digest would otherwise differ.
  playShot(p, after, r);
  uint8_t bytes[kShotCodeMaxBytes] = {};
  uint32_t mask = 0;
  int n = kHeaderBytes;
  for (int id = 0; id < kBallCount; ++id) {
    // Balls are written in ascending id with no id of their own; the mask tells the reader whose
    // place comes next. The header is filled in after the loop, once the mask is complete.
    if (!g.balls[id].onTable) continue;
    mask |= 1u << id;
    putFloat(bytes + n, g.balls[id].x);
    putFloat(bytes + n + 4, g.balls[id].y);
    n += 8;
  }
  bytes[0] = kShotCodeVersion;
  bytes[1] = static_cast<uint8_t>(mask);
  bytes[2] = static_cast<uint8_t>(mask >> 8);
  bytes[3] = static_cast<uint8_t>(mask >> 16);
  bytes[4] = static_cast<uint8_t>(g.redsLeft);
  bytes[5] = static_cast<uint8_t>(g.colourOn);
  bytes[6] = static_cast<uint8_t>(g.colourIndex);
  put16(bytes + 7, static_cast<uint32_t>(g.score[0]));
  put16(bytes + 9, static_cast<uint32_t>(g.currentBreak));
  put64(bytes + 11, p.rngState);
  putFloat(bytes + 19, g.aimAngle);
  putFloat(bytes + 23, p.power);
  putFloat(bytes + 27, g.spinSide);
  putFloat(bytes + 31, g.spinTop);
  put64(bytes + 35, tableHash(after));
  return encodeBase64(bytes, n, out);
}

ShotCodeError decodeShotCode(const char* text, size_t len, ShotCode* out) {
  if (len == 0) return ShotCodeError::Empty;
  // This bound also keeps decodeBase64 within bytes, as that function checks no capacity itself.
  if (len > static_cast<size_t>(kShotCodeMaxChars)) return ShotCodeError::TooLong;
  uint8_t bytes[kShotCodeMaxBytes];
  int n = 0;
  if (!decodeBase64(text, len, bytes, &n)) return ShotCodeError::Malformed;
  if (n < 1) return ShotCodeError::Truncated;
  // Tested before the length, since another version may have a different size.
  if (bytes[0] != kShotCodeVersion) return ShotCodeError::OtherVersion;
  if (n < kHeaderBytes) return ShotCodeError::Truncated;
  const uint32_t mask = bytes[1] | (static_cast<uint32_t>(bytes[2]) << 8) |
                        (static_cast<uint32_t>(bytes[3]) << 16);
  if (mask >> kBallCount != 0) return ShotCodeError::BadCount;
  // Five balls need exactly 43 + 40 = 83 bytes. Once this holds, the ball reads below cannot run
  // past the decoded data.
  if (n != kHeaderBytes + 8 * __builtin_popcount(mask)) return ShotCodeError::Truncated;

  ShotStart s;
  std::memset(&s, 0, sizeof s);
  Game& g = s.game;
  g.redsLeft = bytes[4];
  g.colourOn = bytes[5];
  g.colourIndex = bytes[6];
  g.score[0] = static_cast<int32_t>(get16(bytes + 7));
  g.currentBreak = static_cast<int32_t>(get16(bytes + 9));
  s.rngState = get64(bytes + 11);
  g.aimAngle = getFloat(bytes + 19);
  s.power = getFloat(bytes + 23);
  g.spinSide = getFloat(bytes + 27);
  g.spinTop = getFloat(bytes + 31);
  const uint64_t hash = get64(bytes + 35);

  // No test for negatives is needed, as these fields were read from unsigned bytes.
  if (g.redsLeft > 15 || g.colourOn > 1 || g.colourIndex >= kColours ||
      g.currentBreak > g.score[0] || s.rngState == 0) {
    return ShotCodeError::BadNumber;
  }
  // finiteIn accepts both ends of its range, so a power of 0 needs the separate test. The spin is
  // bounded per axis and then as a disc.
  if (!finiteIn(g.aimAngle, -kMaxAngle, kMaxAngle) || !finiteIn(s.power, 0.0f, 1.0f) ||
      !(s.power > 0.0f) || !finiteIn(g.spinSide, -1.0f, 1.0f) || !finiteIn(g.spinTop, -1.0f, 1.0f) ||
      !(g.spinSide * g.spinSide + g.spinTop * g.spinTop <= kMaxSpinSq)) {
    return ShotCodeError::BadNumber;
  }
  int at = kHeaderBytes;
  for (int id = 0; id < kBallCount; ++id) {
    Ball& b = g.balls[id];
    b.onTable = (mask >> id) & 1u;
    if (b.onTable) {
      b.x = getFloat(bytes + at);
      b.y = getFloat(bytes + at + 4);
      at += 8;
    } else {
      b.x = kRack[id].x;
      b.y = kRack[id].y;
    }
  }
  const ShotCodeError layout = checkLayout(g);
  if (layout != ShotCodeError::None) return layout;

  // These must match what practiceStartOf sets, or the replay would start from a different state
  // than the one that was hashed.
  g.state = Aiming;
  g.playerLevel[1] = kNoOpponent;
  g.bestBreak[0] = g.currentBreak;
  g.winner = -1;
  out->start = s;
  out->hash = hash;
  return ShotCodeError::None;
}

ShotCodeError readShotCode(const char* text, size_t len, ShotCode* out) {
  // Decoded into a local, so out stays untouched on any refusal, a hash mismatch included.
  ShotCode code;
  const ShotCodeError e = decodeShotCode(text, len, &code);
  if (e != ShotCodeError::None) return e;
  Game after;
  Rng r;
  playShot(code.start, after, r);
  if (tableHash(after) != code.hash) return ShotCodeError::HashMismatch;
  *out = code;
  return ShotCodeError::None;
}

ShotStart randomShot(uint64_t seed) {
  // The layout's own generator, apart from the shot's.
  Rng pick = {seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull};
  // The draws from pick form one fixed sequence. Adding, removing or moving one changes the shot
  // that a seed gives.
  rngNext(pick);
  Game g;
  std::memset(&g, 0, sizeof g);
  g.redsLeft = static_cast<int32_t>(rngUniform(pick) * 16.0f);
  g.colourOn = rngUniform(pick) < 0.3f ? 1 : 0;
  // Outside the colour phase colourIndex stays 0, as countsFit demands.
  if (g.redsLeft == 0 && g.colourOn == 0) {
    g.colourIndex = static_cast<int32_t>(rngUniform(pick) * kColours);
  }
  for (int id = 0; id < kBallCount; ++id) {
    g.balls[id].x = kRack[id].x;
    g.balls[id].y = kRack[id].y;
  }
  g.balls[kCueBall].onTable = 1;
  for (int id = 1; id <= g.redsLeft; ++id) g.balls[id].onTable = 1;
  const bool colourPhase = g.redsLeft == 0 && g.colourOn == 0;
  for (int k = 0; k < kColours; ++k) {
    g.balls[kFirstColour + k].onTable = !colourPhase || k >= g.colourIndex ? 1 : 0;
  }
  // Each ball on the bed at a random place clear of those placed before.
  for (int id = 0; id < kBallCount; ++id) {
    Ball& b = g.balls[id];
    if (!b.onTable) continue;
    b.onTable = 0;
    float x = 0.0f;
    float y = 0.0f;
    // Draws until a place is accepted, so the number of draws varies with the layout but is fixed
    // for a given seed.
    do {
      x = kBallMinX + (kBallMaxX - kBallMinX) * rngUniform(pick);
      y = kBallMinY + (kBallMaxY - kBallMinY) * rngUniform(pick);
    } while (!isLegalBallPlace(g, id, x, y));
    b.x = x;
    b.y = y;
    b.onTable = 1;
  }
  g.score[0] = static_cast<int32_t>(rngUniform(pick) * 80.0f);
  // The + 1 lets the break reach the whole score: with a score of 40, a draw of 0.99 gives 40.59,
  // cut to 40. A break above the score could not be encoded.
  g.currentBreak = static_cast<int32_t>(rngUniform(pick) * static_cast<float>(g.score[0] + 1));
  g.bestBreak[0] = g.currentBreak;
  g.state = Aiming;
  g.playerLevel[1] = kNoOpponent;
  g.winner = -1;
  g.aimAngle = kTwoPi * rngUniform(pick) - kPi;
  // The factor keeps the spin short of the rim, clear of rounding in the sine and cosine.
  const float spinR = kSpinLimit * 0.95f * rngUniform(pick);
  const float spinA = kTwoPi * rngUniform(pick);
  g.spinSide = spinR * gameCos(spinA);
  g.spinTop = spinR * gameSin(spinA);
  // Setting the low bit keeps the state from being 0, which decodeShotCode refuses.
  Rng shotRng = {rngNext(pick) | 1u};
  const float power = 0.05f + 0.95f * rngUniform(pick);
  return shotStartOf(g, shotRng, power);
}
