// The faces built into the program, cut to the characters the game can
// draw: every line it draws finds each of its characters there, so do a
// player's name and a shot code, a line drawn from the cut face has the
// pixels it has from the whole Debian face, and the face keeps its
// copyright and licence notice. Built only where the rasteriser exists.
#if defined(FELTWICK_HAVE_TEXT)

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "scenes.h"
#include "app/game.h"
#include "platform/headless/headless.h"
#include "platform/text/text.h"
#include "platform/text/text_raster.h"
#include "render/render.h"

extern "C" {
extern const unsigned char feltwickFontRegular[], feltwickFontRegularEnd[];
extern const unsigned char feltwickFontSemiBold[], feltwickFontSemiBoldEnd[];
extern const unsigned char feltwickFontBold[], feltwickFontBoldEnd[];
}

namespace {

struct Built {
  const unsigned char* begin;
  const unsigned char* end;
  const char* file;  // the Debian face it was cut from
};
// By font, as the text layout opens them.
const Built kBuilt[kFontCount] = {
    {feltwickFontRegular, feltwickFontRegularEnd, "Inter-Regular.otf"},
    {feltwickFontSemiBold, feltwickFontSemiBoldEnd, "Inter-SemiBold.otf"},
    {feltwickFontBold, feltwickFontBoldEnd, "Inter-Bold.otf"},
    {feltwickFontBold, feltwickFontBoldEnd, "Inter-Bold.otf"},
    {feltwickFontBold, feltwickFontBoldEnd, "Inter-Bold.otf"},
};

// A shot code's alphabet (URL-safe base64) and a player name's.
constexpr const char* kCodeAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

struct Line {
  int font;
  std::string text;
  bool operator<(const Line& o) const { return font != o.font ? font < o.font : text < o.text; }
};

void collect(std::set<Line>* lines) {
  for (const headless::TextCall& t : headless::textCalls()) lines->insert({t.font, t.text});
  headless::clearTextCalls();
}

// Every line the game draws on its screens (the scene tool's), in its two
// questions, and over a frame of the computer against itself, drawn at
// every change of its message.
std::set<Line> drawnLines() {
  std::set<Line> lines;
  headless::reset();
  for (const scenes::Scene& s : scenes::kScenes) {
    resetGlobals();
    s.setup();
    renderFrame(video.canvas, game, app.view);
    collect(&lines);
  }
  drawQuestionPanel(video.canvas, "Feltwick", "Leave this frame and return to the main menu?", 0, -1);
  drawQuestionPanel(video.canvas, "Feltwick", "Concede this frame?", 1, -1);
  collect(&lines);
  resetGlobals();
  startMatch(3);
  game.playerLevel[0] = 3;
  app.view.inGame = true;
  std::string message;
  for (int step = 0; step < 60 * 60 * 20 && game.state != FrameOver; ++step) {
    updateGame(1.0f / 60.0f);
    if (message == game.message) continue;
    message = game.message;
    renderFrame(video.canvas, game, app.view);
    collect(&lines);
  }
  renderFrame(video.canvas, game, app.view);
  collect(&lines);
  return lines;
}

// The next code point of UTF-8 text, as the rasteriser decodes it.
int nextCodepoint(const char** p) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(*p);
  const int c = s[0];
  const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  int v = c & (0x3F >> extra), i = 1;
  for (; i <= extra && (s[i] & 0xC0) == 0x80; ++i) v = (v << 6) | (s[i] & 0x3F);
  if (extra > 0 && i == extra + 1) {
    *p += i;
    return v;
  }
  *p += 1;
  return c;
}

struct BuiltInFaces : ::testing::Test {
  static void SetUpTestSuite() { ASSERT_TRUE(textOpenFonts()); }
  // Back to the faces built in, whatever a test opened.
  void TearDown() override {
    for (int font = 0; font < kFontCount; ++font) {
      const Built& b = kBuilt[font];
      rasterOpenFont(font, b.begin, static_cast<size_t>(b.end - b.begin), kFontSizes[font].emPx);
    }
  }
};

TEST_F(BuiltInFaces, HoldEveryCharacterTheGameDraws) {
  const std::set<Line> lines = drawnLines();
  ASSERT_GT(lines.size(), 40u);
  int characters = 0;
  for (const Line& l : lines) {
    for (const char* p = l.text.c_str(); *p != 0;) {
      const int c = nextCodepoint(&p);
      ++characters;
      EXPECT_NE(rasterGlyphIndex(l.font, c), 0)
          << "U+" << std::hex << c << " of \"" << l.text << "\" in font " << std::dec << l.font;
    }
  }
  EXPECT_GT(characters, 1000);
  for (int font = 0; font < kFontCount; ++font) {
    for (const char* p = kCodeAlphabet; *p != 0; ++p) {
      EXPECT_NE(rasterGlyphIndex(font, *p), 0) << "'" << *p << "' in font " << font;
    }
    EXPECT_NE(rasterGlyphIndex(font, ' '), 0);
    // Cut to the game's characters: a character no line of it holds is gone.
    EXPECT_EQ(rasterGlyphIndex(font, '~'), 0) << font;
    EXPECT_EQ(rasterGlyphIndex(font, 0xE9), 0) << font;  // é
  }
}

TEST_F(BuiltInFaces, DrawTheWholeFacesPixels) {
  std::set<Line> lines = drawnLines();
  for (int font = 0; font < kFontCount; ++font) lines.insert({font, kCodeAlphabet});
  for (int font = 0; font < kFontCount; ++font) {
    const std::string path = std::string(FELTWICK_FONT_FACE_DIR) + "/" + kBuilt[font].file;
    std::ifstream in(path, std::ios::binary);
    if (!in) GTEST_SKIP() << path << " cannot be read here";
    const std::vector<unsigned char> whole{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    ASSERT_LT(static_cast<size_t>(kBuilt[font].end - kBuilt[font].begin), whole.size() / 10)
        << "not cut: " << kBuilt[font].file;
    for (const Line& l : lines) {
      if (l.font != font) continue;
      SCOPED_TRACE("\"" + l.text + "\" in font " + std::to_string(font));
      const Built& b = kBuilt[font];
      LineCoverage cut, full;
      ASSERT_TRUE(rasterOpenFont(font, b.begin, static_cast<size_t>(b.end - b.begin),
                                 kFontSizes[font].emPx));
      const bool drawn = rasterLine(font, l.text.c_str(), &cut);
      ASSERT_TRUE(rasterOpenFont(font, whole.data(), whole.size(), kFontSizes[font].emPx));
      ASSERT_EQ(rasterLine(font, l.text.c_str(), &full), drawn);
      EXPECT_EQ(cut.w, full.w);
      EXPECT_EQ(cut.h, full.h);
      EXPECT_TRUE(cut.alpha == full.alpha);
    }
  }
}

// The name table's string of id in the face, from its Windows English
// record (UTF-16), as ASCII.
std::string nameOf(const unsigned char* face, int id) {
  auto u16 = [](const unsigned char* p) { return p[0] << 8 | p[1]; };
  auto u32 = [&](const unsigned char* p) {
    return static_cast<uint32_t>(u16(p)) << 16 | static_cast<uint32_t>(u16(p + 2));
  };
  for (int i = 0; i < u16(face + 4); ++i) {
    const unsigned char* rec = face + 12 + 16 * i;
    if (std::memcmp(rec, "name", 4) != 0) continue;
    const unsigned char* t = face + u32(rec + 8);
    const unsigned char* strings = t + u16(t + 4);
    for (int k = 0; k < u16(t + 2); ++k) {
      const unsigned char* r = t + 6 + 12 * k;
      if (u16(r) != 3 || u16(r + 4) != 0x409 || u16(r + 6) != id) continue;
      std::string out;
      for (int j = 0; j + 1 < u16(r + 8); j += 2) out += static_cast<char>(strings[u16(r + 10) + j + 1]);
      return out;
    }
  }
  return "";
}

TEST_F(BuiltInFaces, KeepTheCopyrightAndLicenceNotice) {
  for (const Built& b : {kBuilt[0], kBuilt[1], kBuilt[2]}) {
    SCOPED_TRACE(b.file);
    EXPECT_NE(nameOf(b.begin, 0).find("Copyright"), std::string::npos) << nameOf(b.begin, 0);
    EXPECT_NE(nameOf(b.begin, 13).find("SIL Open Font License"), std::string::npos)
        << nameOf(b.begin, 13);
  }
}

}  // namespace

#endif  // FELTWICK_HAVE_TEXT
