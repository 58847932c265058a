// Text: the five fonts opened from the bytes built into the program, each
// line rendered once as a coverage mask by the rasteriser (text_raster.h)
// and blended into the back buffer in the colour asked for. The placement
// rules live here.
#include "platform/text/text.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/text/text_raster.h"
#include "state/helpers.h"
#include "state/table.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

extern "C" {
extern const unsigned char feltwickFontRegular[], feltwickFontRegularEnd[];
extern const unsigned char feltwickFontSemiBold[], feltwickFontSemiBoldEnd[];
extern const unsigned char feltwickFontBold[], feltwickFontBoldEnd[];
}

namespace {

// ---- Constants ------------------------------------------------------------------

constexpr int kSurfaceW = kTableW;
constexpr int kSurfaceH = kTableH;

// The face of each font, of the weight font_sizes.h gives it.
struct FontFace {
  const unsigned char* begin;
  const unsigned char* end;
};
const FontFace kFontFaces[kFontCount] = {
    {feltwickFontRegular, feltwickFontRegularEnd},    // 400
    {feltwickFontSemiBold, feltwickFontSemiBoldEnd},  // 600
    {feltwickFontBold, feltwickFontBoldEnd},          // 700
    {feltwickFontBold, feltwickFontBoldEnd},          // 700
    {feltwickFontBold, feltwickFontBoldEnd},          // 700
};

// The HUD draws the same few dozen lines every frame; keeping their masks
// saves rendering the glyphs again each time.
constexpr size_t kCacheSize = 256;

// The stand-in face runs wider than the one the layout was made for, so a
// line too wide for its rectangle is narrowed to fit, down to this share of
// its width; only what is still wider is clipped.
constexpr float kMinSqueeze = 0.75f;

// Blending an empty pixel leaves it as it was, so a row is blended as runs
// of covered pixels; gaps shorter than this stay inside a run, where the
// wide loop crosses them faster than a new run starts.
constexpr int kSpanGap = 24;

// ---- File-local data ------------------------------------------------------------

bool fontOpen[kFontCount] = {};

// A rendered line as coverage rows and the runs of each row textDraw
// blends (see kSpanGap).
struct Mask {
  int font = -1;
  int fitW = 0;  // the rectangle width it was made for
  std::string text;
  int w = 0, h = 0;
  std::vector<uint8_t> alpha;  // w * h coverage, 0..255, top row first, then 8 zero bytes
  // Covered runs of each row, a gap of fewer than kSpanGap empty pixels
  // joined into its run: row y's runs are spans[2 * k], spans[2 * k + 1]
  // (begin, end) for k from rowSpan[y] to rowSpan[y + 1].
  std::vector<int> spans;
  std::vector<int> rowSpan;
  uint64_t lastUse = 0;
  int next = -1;  // the mask found right after this one last time
};
std::vector<Mask> cache;
uint64_t useClock = 0;

// ---- Local functions ----------------------------------------------------------

// Renders text in font.
bool renderMask(int font, const char* text, Mask* mask) {
  LineCoverage line;
  if (!rasterLine(font, text, &line)) return false;
  mask->font = font;
  mask->text = text;
  mask->w = line.w;
  mask->h = line.h;
  mask->alpha.swap(line.alpha);
  return true;
}

// Narrows a mask wider than fitW to max(fitW, kMinSqueeze of its width),
// each new column averaging the coverage of the source columns it spans.
void squeezeToFit(Mask* mask, int fitW) {
  const int minW = static_cast<int>(static_cast<float>(mask->w) * kMinSqueeze + 0.5f);
  const int w = fitW > minW ? fitW : minW;
  if (w <= 0 || w >= mask->w) return;
  const float k = static_cast<float>(mask->w) / static_cast<float>(w);
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(mask->h), 0);
  for (int y = 0; y < mask->h; ++y) {
    const uint8_t* src = mask->alpha.data() + static_cast<size_t>(y) * mask->w;
    uint8_t* dst = out.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      const float a = static_cast<float>(x) * k;
      const float b = a + k;
      float sum = 0.0f;
      for (int sx = static_cast<int>(a); sx < mask->w && static_cast<float>(sx) < b; ++sx) {
        const float lo = static_cast<float>(sx) > a ? static_cast<float>(sx) : a;
        const float hi = static_cast<float>(sx + 1) < b ? static_cast<float>(sx + 1) : b;
        sum += static_cast<float>(src[sx]) * (hi - lo);
      }
      const int v = static_cast<int>(sum / k + 0.5f);
      dst[x] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
  }
  mask->alpha.swap(out);
  mask->w = w;
}

// The covered runs of every row of the mask.
void findSpans(Mask* mask) {
  mask->spans.clear();
  mask->rowSpan.assign(static_cast<size_t>(mask->h) + 1, 0);
  for (int y = 0; y < mask->h; ++y) {
    mask->rowSpan[y] = static_cast<int>(mask->spans.size() / 2);
    const uint8_t* cover = mask->alpha.data() + static_cast<size_t>(y) * mask->w;
    const int end = mask->w;
    int x = 0;
    while (x < end && cover[x] == 0) ++x;
    while (x < end) {
      const int begin = x;
      int last = x;  // last covered pixel of the run
      for (int gap = 0; x < end && gap < kSpanGap; ++x) {
        if (cover[x] != 0) {
          last = x;
          gap = 0;
        } else {
          ++gap;
        }
      }
      mask->spans.push_back(begin);
      mask->spans.push_back(last + 1);
      x = last + 1;
      while (x < end && cover[x] == 0) ++x;
    }
  }
  mask->rowSpan[mask->h] = static_cast<int>(mask->spans.size() / 2);
}

// Whether m is the mask of text in font for a rectangle fitW wide.
bool maskFor(const Mask& m, int font, const char* text, int fitW) {
  return m.font == font && m.fitW == fitW && m.text == text;
}

// A frame draws its lines in the same order as the frame before, so the
// mask used after the last one then is looked at first.
int lastFound = -1;

const Mask* found(int index) {
  Mask& m = cache[static_cast<size_t>(index)];
  m.lastUse = useClock;
  if (lastFound >= 0) cache[static_cast<size_t>(lastFound)].next = index;
  lastFound = index;
  return &m;
}

// The mask of text in font for a rectangle fitW wide, from the cache or
// freshly rendered; null when the font cannot render it.
const Mask* findMask(int font, const char* text, int fitW) {
  ++useClock;
  if (lastFound >= 0) {
    const int guess = cache[static_cast<size_t>(lastFound)].next;
    if (guess >= 0 && maskFor(cache[static_cast<size_t>(guess)], font, text, fitW)) return found(guess);
  }
  for (size_t i = 0; i < cache.size(); ++i)
    if (maskFor(cache[i], font, text, fitW)) return found(static_cast<int>(i));
  Mask fresh;
  if (!renderMask(font, text, &fresh)) return nullptr;
  fresh.fitW = fitW;
  squeezeToFit(&fresh, fitW);
  findSpans(&fresh);
  // Eight bytes past the last row, so a row end reads eight at once.
  fresh.alpha.resize(fresh.alpha.size() + 8, 0);
  if (cache.size() < kCacheSize) {
    cache.push_back(std::move(fresh));
    return found(static_cast<int>(cache.size()) - 1);
  }
  size_t oldest = 0;
  for (size_t i = 0; i < cache.size(); ++i)
    if (cache[i].lastUse < cache[oldest].lastUse) oldest = i;
  cache[oldest] = std::move(fresh);
  return found(static_cast<int>(oldest));
}

// Blends one row of coverage toward the colour. Red and blue move
// together in one word, green in another; coverage 0..255 becomes a weight
// 0..256 so that full coverage gives the colour exactly and none leaves the
// pixel as it was.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void blendRowBody(uint32_t* p, const uint8_t* cover, int n, uint32_t targetRB, uint32_t targetG) {
  for (int i = 0; i < n; ++i) {
    uint32_t w = static_cast<uint32_t>(cover[i]) + (static_cast<uint32_t>(cover[i]) >> 7);
    uint32_t keep = 256u - w;
    uint32_t old = p[i];
    uint32_t rb = (((old & 0xFF00FFu) * keep + targetRB * w) >> 8) & 0xFF00FFu;
    uint32_t g = (((old & 0x00FF00u) * keep + targetG * w) >> 8) & 0x00FF00u;
    p[i] = rb | g;
  }
}

#if defined(__GNUC__) && defined(__x86_64__)
// blendRowBody on eight pixels. Each channel's old * keep + target * weight
// stays below 256 * 256, so the sums of its words are worked channel by
// channel on 16-bit lanes, one multiply per channel instead of one per
// word: the same bits.
__attribute__((target("avx2"))) inline __m256i blend8Text(__m256i old, __m128i cover8,
                                                          __m256i target) {
  const __m256i full = _mm256_set1_epi16(256);
  const __m256i zero = _mm256_setzero_si256();
  __m256i c = _mm256_cvtepu8_epi32(cover8);
  c = _mm256_add_epi32(c, _mm256_srli_epi32(c, 7));
  // The weight in both halves of each word, then once per channel:
  // pixels 0, 1 | 4, 5 and 2, 3 | 6, 7, as the unpacking of the pixels.
  c = _mm256_or_si256(c, _mm256_slli_epi32(c, 16));
  const __m256i wLo = _mm256_unpacklo_epi32(c, c), wHi = _mm256_unpackhi_epi32(c, c);
  const __m256i v = _mm256_and_si256(old, _mm256_set1_epi32(0x00FFFFFF));
  const __m256i lo = _mm256_unpacklo_epi8(v, zero), hi = _mm256_unpackhi_epi8(v, zero);
  const __m256i outLo = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(lo, _mm256_sub_epi16(full, wLo)),
                       _mm256_mullo_epi16(target, wLo)),
      8);
  const __m256i outHi = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(hi, _mm256_sub_epi16(full, wHi)),
                       _mm256_mullo_epi16(target, wHi)),
      8);
  return _mm256_packus_epi16(outLo, outHi);
}

// blendRowBody built for AVX2, eight pixels at a time, where the processor
// has it. end: one past the surface's last word. A row end shorter than
// eight words is blended with its coverage padded by zeros and the words
// past it put back as they were, while all eight lie on the surface.
__attribute__((target("avx2"))) void blendRowAvx2(uint32_t* p, const uint8_t* cover, int n,
                                                  uint32_t targetRB, uint32_t targetG,
                                                  const uint32_t* end) {
  const uint32_t colour = targetRB | targetG;
  const __m256i target = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(colour)));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i* q = reinterpret_cast<__m256i*>(p + i);
    const __m128i cover8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cover + i));
    _mm256_storeu_si256(q, blend8Text(_mm256_loadu_si256(q), cover8, target));
  }
  const int rest = n - i;
  if (rest > 0 && p + i + 8 <= end) {
    // The mask has eight readable bytes past any row start; those past the
    // row end are cleared.
    uint64_t bytes;
    std::memcpy(&bytes, cover + i, 8);
    bytes &= ~0ull >> (64 - 8 * rest);
    __m256i* q = reinterpret_cast<__m256i*>(p + i);
    const __m256i old = _mm256_loadu_si256(q);
    const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest),
                                             _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i out = blend8Text(old, _mm_cvtsi64_si128(static_cast<long long>(bytes)), target);
    _mm256_storeu_si256(q, _mm256_blendv_epi8(old, out, lanes));
    return;
  }
  blendRowBody(p + i, cover + i, rest, targetRB, targetG);
}

#endif

void blendRow([[maybe_unused]] bool eight, uint32_t* p, const uint8_t* cover, int n,
              uint32_t targetRB, uint32_t targetG, [[maybe_unused]] const uint32_t* end) {
#if defined(__GNUC__) && defined(__x86_64__)
  if (eight) {
    blendRowAvx2(p, cover, n, targetRB, targetG, end);
    return;
  }
#endif
  blendRowBody(p, cover, n, targetRB, targetG);
}

}  // namespace

bool textOpenFonts() {
  for (int i = 0; i < kFontCount; ++i) {
    if (fontOpen[i]) continue;
    const FontFace& f = kFontFaces[i];
    fontOpen[i] =
        rasterOpenFont(i, f.begin, static_cast<size_t>(f.end - f.begin), kFontSizes[i].emPx);
    if (!fontOpen[i]) return false;
  }
  return true;
}

TextInk textDraw(uint32_t* pixels, int left, int top, int right, int bottom, int align, int font,
                 uint32_t colour, const char* text, int lanes) {
  const TextInk none = {left, top, left, top, 0};
  if (!pixels || !text || text[0] == '\0' || font < 0 || font >= kFontCount || !fontOpen[font])
    return none;
  const Mask* mask = findMask(font, text, right - left);
  if (!mask) return none;

  int x0 = left;
  if (align == 1) {
    x0 = left + (right - left - mask->w) / 2;
  } else if (align != 0) {
    x0 = right - mask->w;
  }
  int y0 = top + (bottom - top - mask->h) / 2;

  // What lies both in the rectangle and on the surface.
  const int cx0 = clampInt(left, 0, kSurfaceW), cx1 = clampInt(right, 0, kSurfaceW);
  const int cy0 = clampInt(top, 0, kSurfaceH), cy1 = clampInt(bottom, 0, kSurfaceH);
  const uint32_t* surfaceEnd = pixels + static_cast<size_t>(kSurfaceW) * kSurfaceH;
  const uint32_t targetRB = colour & 0xFF00FFu;
  const uint32_t targetG = colour & 0x00FF00u;
  const bool eight = lanes >= 8 && cpuRunsAvx2();
  bool blended = false;
  for (int my = 0; my < mask->h; ++my) {
    int y = y0 + my;
    if (y < cy0 || y >= cy1) continue;
    // The covered runs of this row, inside the clip.
    for (int k = mask->rowSpan[my]; k < mask->rowSpan[my + 1]; ++k) {
      int from = mask->spans[2 * k], to = mask->spans[2 * k + 1];
      if (x0 + from < cx0) from = cx0 - x0;
      if (x0 + to > cx1) to = cx1 - x0;
      if (from >= to) continue;
      uint32_t* p = pixels + static_cast<size_t>(y) * kSurfaceW + (x0 + from);
      const uint8_t* cover = mask->alpha.data() + static_cast<size_t>(my) * mask->w + from;
      blendRow(eight, p, cover, to - from, targetRB, targetG, surfaceEnd);
      blended = true;
    }
  }
  return {clampInt(x0, cx0, cx1), clampInt(y0, cy0, cy1), clampInt(x0 + mask->w, cx0, cx1),
          clampInt(y0 + mask->h, cy0, cy1), blended ? (eight ? 8 : 1) : 0};
}
