// face_cut: cuts an OpenType (CFF) face down to the characters the game can
// draw, for building into the program.
//
//   face_cut IN.otf OUT.otf SOURCE...
//
// The characters: every one in a string or character literal of the
// SOURCE files (the game's own code: every line it draws is made from
// those), the digits, and the URL-safe base64 alphabet with '-' and '_' (a
// shot code's and a player name's characters). The cut face keeps each
// glyph's outline operator for operator (its subroutines written inline),
// its metrics, the face's vertical metrics, name table (the copyright and
// the licence notice) and OS/2 record; the kerning of every pair of kept
// glyphs, as stb_truetype reads it from the whole face, goes into a kern
// table. So a line drawn from the cut face has the pixels it has from the
// whole one. Runs on the build machine for every build; the same input
// gives the same bytes.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/text/stb_truetype_impl.h"

namespace {

using Bytes = std::vector<uint8_t>;

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "face_cut: %s\n", why.c_str());
  std::exit(1);
}

bool readFile(const char* path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// ---- The characters ---------------------------------------------------------

// The next code point of UTF-8 text from s[*i], as the rasteriser decodes it.
int nextCodepoint(const std::string& s, size_t* i) {
  const auto at = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  const int c = static_cast<int>(at(*i));
  const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (extra > 0) {
    int v = c & (0x3F >> extra);
    int k = 1;
    for (; k <= extra && (at(*i + k) & 0xC0) == 0x80; ++k) v = (v << 6) | (at(*i + k) & 0x3F);
    if (k == extra + 1) {
      *i += static_cast<size_t>(k);
      return v;
    }
  }
  *i += 1;
  return c;
}

// The characters of the string and character literals of C++ source,
// comments skipped. Escapes stand for what they write; a format's
// conversions are kept as written, which only adds a few characters.
void literalCharacters(const std::string& src, std::set<int>* out) {
  size_t i = 0;
  const size_t n = src.size();
  while (i < n) {
    const char c = src[i];
    if (c == '/' && i + 1 < n && src[i + 1] == '/') {
      while (i < n && src[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
      const size_t end = src.find("*/", i + 2);
      i = end == std::string::npos ? n : end + 2;
    } else if (c == 'R' && i + 1 < n && src[i + 1] == '"') {
      // A raw string: R"delim( ... )delim".
      const size_t open = src.find('(', i + 2);
      if (open == std::string::npos) return;
      std::string close(1, ')');
      close.append(src, i + 2, open - i - 2);
      close.push_back('"');
      const size_t end = src.find(close, open + 1);
      const size_t stop = end == std::string::npos ? n : end;
      for (size_t k = open + 1; k < stop;) out->insert(nextCodepoint(src, &k));
      i = end == std::string::npos ? n : end + close.size();
    } else if (c == '"' || c == '\'') {
      // A digit separator (1'000) is no literal.
      if (c == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(src[i - 1]))) {
        ++i;
        continue;
      }
      ++i;
      while (i < n && src[i] != c && src[i] != '\n') {
        if (src[i] == '\\' && i + 1 < n) {
          const char e = src[i + 1];
          if (e == '\\' || e == '"' || e == '\'' || e == '?') out->insert(e);
          i += 2;  // \n, \t, \0 and the like draw nothing
          continue;
        }
        out->insert(nextCodepoint(src, &i));
      }
      ++i;
    } else {
      ++i;
    }
  }
}

std::set<int> characters(int argc, char** argv) {
  std::set<int> cs;
  for (int i = 3; i < argc; ++i) {
    std::string src;
    if (!readFile(argv[i], &src)) die(std::string("cannot read ") + argv[i]);
    literalCharacters(src, &cs);
  }
  const char* always =
      " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
  for (const char* p = always; *p != 0; ++p) cs.insert(static_cast<unsigned char>(*p));
  // Control characters draw nothing.
  for (auto it = cs.begin(); it != cs.end();) it = *it < 0x20 || *it == 0x7F ? cs.erase(it) : ++it;
  return cs;
}

// ---- Reading the face -----------------------------------------------------------

uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

struct Face {
  std::string bytes;
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(bytes.data()); }
  stbtt_fontinfo info{};
  // A table's bytes, or an empty range.
  Bytes table(const char* tag) const {
    const uint8_t* d = data();
    const int count = u16(d + 4);
    for (int i = 0; i < count; ++i) {
      const uint8_t* rec = d + 12 + 16 * i;
      if (std::memcmp(rec, tag, 4) != 0) continue;
      const uint32_t off = u32(rec + 8), len = u32(rec + 12);
      if (off > bytes.size() || len > bytes.size() - off) die(std::string("table ") + tag + " runs off the file");
      return Bytes(d + off, d + off + len);
    }
    return {};
  }
};

// The face's kerning of a pair as the rasteriser reads it (text_stb.cpp's
// kernUnits): from the kern table where the face has one, else from GPOS.
int kernUnits(const stbtt_fontinfo& info, int left, int right) {
  if (info.kern != 0) return stbtt__GetGlyphKernInfoAdvance(&info, left, right);
  return stbtt_GetGlyphKernAdvance(&info, left, right);
}

// ---- Charstrings with their subroutines inline --------------------------------

int subrBias(int count) { return count < 1240 ? 107 : count < 33900 ? 1131 : 32768; }

struct Flattener {
  stbtt__buf gsubrs, subrs;
  int gBias = 0, lBias = 0;
  Bytes out;
  std::vector<size_t> argAt;  // where each operand on the stack begins in out
  std::vector<int> argValue;  // its value, where it is an integer
  int stems = 0;
  bool inHeader = true;  // no hint mask yet: stems before one may omit their operator
  bool done = false;
  int depth = 0;

  void clearArgs() {
    argAt.clear();
    argValue.clear();
  }

  void run(stbtt__buf cs) {
    if (++depth > 10) die("charstring subroutines nested too deep");
    const uint8_t* p = cs.data;
    const int n = cs.size;
    int i = 0;
    while (i < n && !done) {
      const int b0 = p[i];
      if (b0 >= 32 || b0 == 28) {
        // An operand: copied as written.
        int len = 1, value = 0;
        if (b0 <= 246 && b0 != 28) {
          value = b0 - 139;
        } else if (b0 >= 247 && b0 <= 250) {
          len = 2;
          value = (b0 - 247) * 256 + p[i + 1] + 108;
        } else if (b0 >= 251 && b0 <= 254) {
          len = 2;
          value = -(b0 - 251) * 256 - p[i + 1] - 108;
        } else if (b0 == 28) {
          len = 3;
          value = static_cast<int16_t>(u16(p + i + 1));
        } else {  // 255: 16.16 fixed
          len = 5;
          value = static_cast<int32_t>(u32(p + i + 1)) >> 16;
        }
        if (i + len > n) die("charstring cut short");
        argAt.push_back(out.size());
        argValue.push_back(value);
        out.insert(out.end(), p + i, p + i + len);
        i += len;
        continue;
      }
      ++i;
      switch (b0) {
        case 10:    // callsubr
        case 29: {  // callgsubr
          if (argAt.empty()) die("subroutine call without its number");
          const int index = argValue.back() + (b0 == 10 ? lBias : gBias);
          out.resize(argAt.back());
          argAt.pop_back();
          argValue.pop_back();
          stbtt__buf& from = b0 == 10 ? subrs : gsubrs;
          if (index < 0 || index >= stbtt__cff_index_count(&from)) die("subroutine out of range");
          run(stbtt__cff_index_get(from, index));
          break;
        }
        case 11:  // return
          --depth;
          return;
        case 14:  // endchar
          out.push_back(14);
          done = true;
          break;
        case 1:    // hstem
        case 3:    // vstem
        case 18:   // hstemhm
        case 23:   // vstemhm
          stems += static_cast<int>(argAt.size()) / 2;
          out.push_back(static_cast<uint8_t>(b0));
          clearArgs();
          break;
        case 19:    // hintmask
        case 20: {  // cntrmask: stems before the first without their operator count too
          if (inHeader) stems += static_cast<int>(argAt.size()) / 2;
          inHeader = false;
          out.push_back(static_cast<uint8_t>(b0));
          const int maskBytes = (stems + 7) / 8;
          if (i + maskBytes > n) die("hint mask cut short");
          out.insert(out.end(), p + i, p + i + maskBytes);
          i += maskBytes;
          clearArgs();
          break;
        }
        case 12:  // two-byte operators (flex and the like)
          if (i >= n) die("charstring cut short");
          out.push_back(12);
          out.push_back(p[i++]);
          clearArgs();
          break;
        default:
          out.push_back(static_cast<uint8_t>(b0));
          clearArgs();
          break;
      }
    }
    --depth;
  }
};

Bytes flatCharstring(const stbtt_fontinfo& info, int glyph) {
  Flattener f;
  f.gsubrs = info.gsubrs;
  f.subrs = info.subrs;
  f.gBias = subrBias(stbtt__cff_index_count(&f.gsubrs));
  f.lBias = subrBias(stbtt__cff_index_count(&f.subrs));
  stbtt__buf charstrings = info.charstrings;
  f.run(stbtt__cff_index_get(charstrings, glyph));
  if (!f.done) f.out.push_back(14);
  return f.out;
}

// ---- Writing ------------------------------------------------------------------

void put16(Bytes* b, int v) {
  b->push_back(static_cast<uint8_t>(v >> 8));
  b->push_back(static_cast<uint8_t>(v));
}
void put32(Bytes* b, uint32_t v) {
  put16(b, static_cast<int>(v >> 16));
  put16(b, static_cast<int>(v & 0xFFFF));
}
void set16(Bytes* b, size_t at, int v) {
  (*b)[at] = static_cast<uint8_t>(v >> 8);
  (*b)[at + 1] = static_cast<uint8_t>(v);
}
void set32(Bytes* b, size_t at, uint32_t v) {
  set16(b, at, static_cast<int>(v >> 16));
  set16(b, at + 2, static_cast<int>(v & 0xFFFF));
}

// A CFF INDEX of the items.
Bytes cffIndex(const std::vector<Bytes>& items) {
  Bytes b;
  put16(&b, static_cast<int>(items.size()));
  if (items.empty()) return b;
  size_t total = 1;
  for (const Bytes& it : items) total += it.size();
  const int offSize = total < 0x100 ? 1 : total < 0x10000 ? 2 : total < 0x1000000 ? 3 : 4;
  b.push_back(static_cast<uint8_t>(offSize));
  size_t off = 1;
  auto putOff = [&](size_t v) {
    for (int k = offSize - 1; k >= 0; --k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
  };
  putOff(off);
  for (const Bytes& it : items) putOff(off += it.size());
  for (const Bytes& it : items) b.insert(b.end(), it.begin(), it.end());
  return b;
}

// A DICT integer in its five-byte form, so offsets can be set before the
// layout is known.
void dictInt32(Bytes* b, int32_t v) {
  b->push_back(29);
  put32(b, static_cast<uint32_t>(v));
}

// The original Private DICT without its Subrs entry (the charstrings call
// none now).
Bytes privateWithoutSubrs(stbtt__buf pdict) {
  Bytes out;
  stbtt__buf_seek(&pdict, 0);
  while (pdict.cursor < pdict.size) {
    const int start = pdict.cursor;
    while (stbtt__buf_peek8(&pdict) >= 28) stbtt__cff_skip_operand(&pdict);
    int op = stbtt__buf_get8(&pdict);
    if (op == 12) op = 0x100 | stbtt__buf_get8(&pdict);
    if (op == 19) continue;
    out.insert(out.end(), pdict.data + start, pdict.data + pdict.cursor);
  }
  return out;
}

Bytes buildCff(const Face& face, const std::vector<int>& glyphs) {
  const stbtt_fontinfo& info = face.info;
  stbtt__buf b = info.cff;
  stbtt__buf_skip(&b, 2);
  stbtt__buf_seek(&b, stbtt__buf_get8(&b));
  stbtt__buf names = stbtt__cff_get_index(&b);
  stbtt__buf topIndex = stbtt__cff_get_index(&b);
  stbtt__buf top = stbtt__cff_index_get(topIndex, 0);
  uint32_t privateLoc[2] = {0, 0};
  stbtt__dict_get_ints(&top, 18, 2, privateLoc);
  const Bytes priv =
      privateLoc[0] != 0 ? privateWithoutSubrs(stbtt__buf_range(&b, static_cast<int>(privateLoc[1]),
                                                                 static_cast<int>(privateLoc[0])))
                         : Bytes{};
  stbtt__buf name0 = stbtt__cff_index_get(names, 0);

  std::vector<Bytes> charstrings;
  for (int g : glyphs) charstrings.push_back(flatCharstring(info, g));

  // Header, Name INDEX, Top DICT INDEX, String INDEX, Global Subr INDEX,
  // CharStrings INDEX, Private DICT.
  Bytes topDict;
  dictInt32(&topDict, 0);  // CharStrings offset, set below
  topDict.push_back(17);
  dictInt32(&topDict, static_cast<int32_t>(priv.size()));
  dictInt32(&topDict, 0);  // Private offset, set below
  topDict.push_back(18);
  Bytes head = {1, 0, 4, 4};
  const Bytes nameIndex = cffIndex({Bytes(name0.data, name0.data + name0.size)});
  const Bytes strings = cffIndex({});
  const Bytes gsubrs = cffIndex({});
  const Bytes charIndex = cffIndex(charstrings);
  const size_t topIndexSize = cffIndex({topDict}).size();
  const size_t charAt = head.size() + nameIndex.size() + topIndexSize + strings.size() + gsubrs.size();
  const size_t privAt = charAt + charIndex.size();
  set32(&topDict, 1, static_cast<uint32_t>(charAt));
  set32(&topDict, 12, static_cast<uint32_t>(privAt));
  Bytes cff = head;
  for (const Bytes& part : {nameIndex, cffIndex({topDict}), strings, gsubrs, charIndex, priv}) {
    cff.insert(cff.end(), part.begin(), part.end());
  }
  return cff;
}

// cmap: one format 4 subtable (Windows, Unicode BMP), a segment per run of
// consecutive characters with consecutive glyphs.
Bytes buildCmap(const std::vector<std::pair<int, int>>& charGlyph) {
  struct Seg {
    int first, last, delta;
  };
  std::vector<Seg> segs;
  for (const auto& [c, g] : charGlyph) {
    if (!segs.empty() && segs.back().last + 1 == c && segs.back().first + segs.back().delta + (c - segs.back().first) == g) {
      segs.back().last = c;
    } else {
      segs.push_back({c, c, g - c});
    }
  }
  segs.push_back({0xFFFF, 0xFFFF, 1});
  const int n = static_cast<int>(segs.size());
  int pow2 = 1, log2 = 0;
  while (pow2 * 2 <= n) pow2 *= 2, ++log2;
  Bytes sub;
  put16(&sub, 4);
  put16(&sub, 16 + 8 * n);
  put16(&sub, 0);
  put16(&sub, 2 * n);
  put16(&sub, 2 * pow2);
  put16(&sub, log2);
  put16(&sub, 2 * n - 2 * pow2);
  for (const Seg& s : segs) put16(&sub, s.last);
  put16(&sub, 0);
  for (const Seg& s : segs) put16(&sub, s.first);
  for (const Seg& s : segs) put16(&sub, s.delta & 0xFFFF);
  for (int i = 0; i < n; ++i) put16(&sub, 0);
  Bytes cmap;
  put16(&cmap, 0);
  put16(&cmap, 1);
  put16(&cmap, 3);
  put16(&cmap, 1);
  put32(&cmap, 12);
  cmap.insert(cmap.end(), sub.begin(), sub.end());
  return cmap;
}

// kern: version 0, one horizontal format 0 subtable of the pairs whose
// kerning is not zero.
Bytes buildKern(const stbtt_fontinfo& info, const std::vector<int>& glyphs) {
  std::vector<std::array<int, 3>> pairs;
  for (size_t l = 0; l < glyphs.size(); ++l) {
    for (size_t r = 0; r < glyphs.size(); ++r) {
      const int v = kernUnits(info, glyphs[l], glyphs[r]);
      if (v != 0) pairs.push_back({static_cast<int>(l), static_cast<int>(r), v});
    }
  }
  const int n = static_cast<int>(pairs.size());
  if (14 + 6 * n > 0xFFFF) die("too many kerning pairs for one kern subtable");
  int pow2 = 1, log2 = 0;
  while (pow2 * 2 <= n) pow2 *= 2, ++log2;
  Bytes kern;
  put16(&kern, 0);
  put16(&kern, 1);
  put16(&kern, 0);
  put16(&kern, 14 + 6 * n);
  put16(&kern, 1);  // horizontal, format 0
  put16(&kern, n);
  put16(&kern, 6 * pow2);
  put16(&kern, log2);
  put16(&kern, 6 * (n - pow2));
  for (const auto& p : pairs) {  // in order of (left, right), as a search wants
    put16(&kern, p[0]);
    put16(&kern, p[1]);
    put16(&kern, p[2] & 0xFFFF);
  }
  return kern;
}

uint32_t checksum(const Bytes& t) {
  uint32_t sum = 0;
  for (size_t i = 0; i < t.size(); i += 4) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) v = v << 8 | (i + k < t.size() ? t[i + k] : 0u);
    sum += v;
  }
  return sum;
}

Bytes buildFont(std::map<std::string, Bytes> tables) {
  const int n = static_cast<int>(tables.size());
  int pow2 = 1, log2 = 0;
  while (pow2 * 2 <= n) pow2 *= 2, ++log2;
  Bytes font;
  for (const char c : {'O', 'T', 'T', 'O'}) font.push_back(static_cast<uint8_t>(c));
  put16(&font, n);
  put16(&font, 16 * pow2);
  put16(&font, log2);
  put16(&font, 16 * (n - pow2));
  size_t at = 12 + 16 * static_cast<size_t>(n);
  size_t headAt = 0;
  for (const auto& [tag, t] : tables) {  // a std::map: in order of tag, as the directory wants
    for (const char c : tag) font.push_back(static_cast<uint8_t>(c));
    put32(&font, checksum(t));
    put32(&font, static_cast<uint32_t>(at));
    put32(&font, static_cast<uint32_t>(t.size()));
    if (tag == "head") headAt = at;
    at += (t.size() + 3) & ~size_t{3};
  }
  for (const auto& [tag, t] : tables) {
    font.insert(font.end(), t.begin(), t.end());
    while (font.size() % 4 != 0) font.push_back(0);
  }
  set32(&font, headAt + 8, 0xB1B0AFBAu - checksum(font));
  return font;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: face_cut IN.otf OUT.otf SOURCE...\n");
    return 2;
  }
  Face face;
  if (!readFile(argv[1], &face.bytes)) die(std::string("cannot read ") + argv[1]);
  if (face.bytes.size() < 12 || !stbtt_InitFont(&face.info, face.data(), 0)) {
    die(std::string(argv[1]) + " is no face stb_truetype reads");
  }
  if (face.info.cff.size == 0 || face.info.fontdicts.size != 0) {
    die(std::string(argv[1]) + " is not a name-keyed CFF face");
  }

  // Glyph 0 (.notdef) first, then one per character the face has, in the
  // order of the characters.
  std::vector<int> glyphs = {0};
  std::vector<std::pair<int, int>> charGlyph;  // character, new glyph
  std::map<int, int> newIndex = {{0, 0}};
  for (int c : characters(argc, argv)) {
    const int g = stbtt_FindGlyphIndex(&face.info, c);
    if (g == 0) continue;
    auto [it, added] = newIndex.emplace(g, static_cast<int>(glyphs.size()));
    if (added) glyphs.push_back(g);
    charGlyph.push_back({c, it->second});
  }
  const int count = static_cast<int>(glyphs.size());

  std::map<std::string, Bytes> tables;
  tables["CFF "] = buildCff(face, glyphs);
  tables["cmap"] = buildCmap(charGlyph);
  tables["kern"] = buildKern(face.info, glyphs);
  Bytes hmtx;
  for (int g : glyphs) {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, g, &advance, &bearing);
    put16(&hmtx, advance);
    put16(&hmtx, bearing & 0xFFFF);
  }
  tables["hmtx"] = hmtx;
  for (const char* tag : {"head", "hhea", "maxp", "name", "OS/2", "post"}) {
    Bytes t = face.table(tag);
    if (t.empty()) die(std::string(argv[1]) + " has no " + tag + " table");
    tables[tag] = t;
  }
  if (tables["head"].size() < 54 || tables["hhea"].size() < 36 || tables["maxp"].size() < 6) {
    die(std::string(argv[1]) + ": head, hhea or maxp too short");
  }
  set32(&tables["head"], 8, 0);  // checkSumAdjustment, set over the whole file
  set16(&tables["hhea"], 34, count);
  tables["maxp"] = Bytes(tables["maxp"].begin(), tables["maxp"].begin() + 6);
  set32(&tables["maxp"], 0, 0x00005000);
  set16(&tables["maxp"], 4, count);
  // The glyph names went with the glyphs: post format 3 names none.
  if (tables["post"].size() < 32) die(std::string(argv[1]) + ": post too short");
  tables["post"].resize(32);
  set32(&tables["post"], 0, 0x00030000);

  const Bytes font = buildFont(tables);
  const std::string tmp = std::string(argv[2]) + ".part";
  std::FILE* out = std::fopen(tmp.c_str(), "wb");
  if (out == nullptr) die(std::string("cannot write ") + tmp);
  const bool written = std::fwrite(font.data(), 1, font.size(), out) == font.size();
  if (std::fclose(out) != 0 || !written) die(std::string("cannot write ") + tmp);
  if (std::rename(tmp.c_str(), argv[2]) != 0) die(std::string("cannot write ") + argv[2]);
  std::printf("face_cut: %s: %d characters, %d glyphs, %zu bytes (from %zu)\n", argv[2],
              static_cast<int>(charGlyph.size()), count, font.size(), face.bytes.size());
  return 0;
}
