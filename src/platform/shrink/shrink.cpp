// Area-averaging reduction of the back buffer for a window smaller than
// it: every window pixel is the mean of the back-buffer area it covers, so
// thin lines fade instead of breaking up as point sampling would make them.
#include <cstddef>
#include <vector>

#include "platform/shrink/shrink.h"
#include "state/helpers.h"
#include "state/table.h"

namespace {

// The source columns (or rows) one destination pixel covers along one
// axis, with the share of each: the ends may be partly covered.
constexpr int kMaxShrink = 8;            // the largest reduction done here
constexpr int kMaxSpan = kMaxShrink + 1;  // pixels one span can touch at that

struct Span {
  int first;
  int count;
  float weight[kMaxSpan];
};

std::vector<Span> spans(int src, int dst) {
  std::vector<Span> out(static_cast<size_t>(dst));
  const float k = static_cast<float>(src) / static_cast<float>(dst);
  for (int i = 0; i < dst; ++i) {
    const float a = static_cast<float>(i) * k;
    const float b = a + k;
    Span& s = out[static_cast<size_t>(i)];
    s.first = static_cast<int>(a);
    s.count = 0;
    for (int j = s.first; j < src && static_cast<float>(j) < b && s.count < kMaxSpan; ++j) {
      const float lo = static_cast<float>(j) > a ? static_cast<float>(j) : a;
      const float hi = static_cast<float>(j + 1) < b ? static_cast<float>(j + 1) : b;
      s.weight[s.count++] = (hi - lo) / k;
    }
  }
  return out;
}

}  // namespace

bool shrinkAreaAverage(const uint32_t* src, uint32_t* dst, int dw, int dh, int dstPitch) {
  if (dw <= 0 || dh <= 0 || dw > kTableW || dh > kTableH) return false;
  if (dw == kTableW && dh == kTableH) return false;
  if (kTableW > kMaxShrink * dw || kTableH > kMaxShrink * dh) return false;
  static std::vector<Span> columns, rows;
  static int lastW = 0, lastH = 0;
  if (dw != lastW) columns = spans(kTableW, dw), lastW = dw;
  if (dh != lastH) rows = spans(kTableH, dh), lastH = dh;

  // Rows first into a float line per channel, then the columns.
  std::vector<float> line(static_cast<size_t>(kTableW) * 3u);
  for (int y = 0; y < dh; ++y) {
    const Span& r = rows[static_cast<size_t>(y)];
    for (float& v : line) v = 0.0f;
    for (int n = 0; n < r.count; ++n) {
      const uint32_t* s = src + static_cast<size_t>(r.first + n) * kTableW;
      const float w = r.weight[n];
      for (int x = 0; x < kTableW; ++x) {
        line[3 * x] += w * static_cast<float>((s[x] >> 16) & 0xFFu);
        line[3 * x + 1] += w * static_cast<float>((s[x] >> 8) & 0xFFu);
        line[3 * x + 2] += w * static_cast<float>(s[x] & 0xFFu);
      }
    }
    uint32_t* out = dst + static_cast<size_t>(y) * dstPitch;
    for (int x = 0; x < dw; ++x) {
      const Span& c = columns[static_cast<size_t>(x)];
      float rgb[3] = {0.0f, 0.0f, 0.0f};
      for (int n = 0; n < c.count; ++n) {
        const float* p = &line[3 * static_cast<size_t>(c.first + n)];
        rgb[0] += c.weight[n] * p[0];
        rgb[1] += c.weight[n] * p[1];
        rgb[2] += c.weight[n] * p[2];
      }
      uint32_t px = 0;
      for (int ch = 0; ch < 3; ++ch) {
        const int v = static_cast<int>(rgb[ch] + 0.5f);
        px = (px << 8) | static_cast<uint32_t>(clampInt(v, 0, 255));
      }
      out[x] = px;
    }
  }
  return true;
}
