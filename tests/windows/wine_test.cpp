// The Windows build under Wine, on an X server and in a Wine prefix that
// this run makes for itself: the core's suite cross-built for Windows, the
// exe's imports, icons and version, the backend at its display scales, the
// voices without a sound device, the real feltwick.exe played for one shot
// (every pixel as drawn here, text included) and shown at 150 % and 200 %, and
// the loop's pacing (reported, not judged).
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/input.h"
#include "command_line_cases.h"
#include "platform/headless/headless.h"
#include "platform/text/text.h"
#include "render/render.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include "xvfb_support.h"

namespace {

using Pixels = std::vector<uint32_t>;  // 1100 x 740, 0x00RRGGBB

const std::string kBuild = FELTWICK_WINDOWS_BUILD;

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One X server and one Wine prefix for the whole run: a new prefix costs
// about 11 s. The prefix is made with the display set, so that Wine records
// that screen's size rather than a default one.
struct WineSession {
  xvfb::XServer server;
  std::string dir;     // temporary: the prefix and the logs
  std::string prefix;
  std::string failure;  // why the session could not be set up

  // What a program finds to play sound on: nothing (Wine's audio drivers
  // off), or one device that plays into ALSA's null output, whatever this
  // machine has.
  enum class Sound { Silent, NullDevice };

  // Starts argv (argv[0] found on PATH) with the session's environment,
  // stdin from /dev/null, stdout and stderr to dir/log.
  pid_t spawn(const std::vector<std::string>& argv, const std::string& log,
              Sound sound = Sound::Silent) const {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("WINEPREFIX", prefix.c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("DISPLAY", server.display.c_str(), 1);
    unsetenv("ALSA_CONFIG_PATH");
    if (sound == Sound::Silent) {
      setenv("WINEDLLOVERRIDES", "winepulse.drv,winealsa.drv,wineoss.drv=d", 1);
    } else {
      setenv("WINEDLLOVERRIDES", "winepulse.drv,wineoss.drv=d", 1);
      setenv("HOME", (dir + "/alsa").c_str(), 1);  // its .asoundrc
    }
    const int in = open("/dev/null", O_RDONLY);
    const int out = open((dir + "/" + log).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }

  // Runs argv to its end (at most timeoutMs); its exit status, or -1.
  int run(const std::vector<std::string>& argv, const std::string& log, int timeoutMs,
          Sound sound = Sound::Silent) const {
    pid_t pid = spawn(argv, log, sound);
    const int status = xvfb::waitExit(pid, timeoutMs);
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    return status;
  }

  std::string log(const std::string& name) const { return readFile(dir + "/" + name); }

  // The display scale every program started from now on sees (LogPixels).
  bool setDpi(int dpi) const {
    return run({"wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t",
                "REG_DWORD", "/d", std::to_string(dpi), "/f"},
               "reg.log", 60000) == 0 &&
           run({"wineserver", "-w"}, "wineserver.log", 60000) == 0;
  }

  void setUp() {
    if (!xvfb::executable("/usr/bin/Xvfb")) {
      failure = "Xvfb is needed";
      return;
    }
    if (!server.start()) {
      failure = "Xvfb did not start";
      return;
    }
    char tmpl[] = "/tmp/feltwick-wine.XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
      failure = "no temporary folder";
      return;
    }
    dir = tmpl;
    prefix = dir + "/prefix";
    if (run({"wineboot", "-i"}, "wineboot.log", 180000) != 0) {
      failure = "wineboot failed: " + log("wineboot.log");
      return;
    }
    // Windows without a window manager drawn by Wine itself (no 2 s wait in
    // DestroyWindow).
    std::ofstream reg(dir + "/settings.reg");
    reg << "REGEDIT4\n\n"
           "[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n\"Managed\"=\"N\"\n";
    reg.close();
    mkdir((dir + "/alsa").c_str(), 0755);
    std::ofstream alsa(dir + "/alsa/.asoundrc");
    alsa << "pcm.!default {\n  type null\n}\n";
    alsa.close();
    if (run({"wine", "regedit", "/S", dir + "/settings.reg"}, "regedit.log", 60000) != 0) {
      failure = "regedit failed: " + log("regedit.log");
    }
  }

  void tearDown() {
    if (dir.empty()) return;
    run({"wineserver", "-w"}, "wineserver.log", 60000);
    run({"rm", "-rf", dir}, "/dev/null", 60000);
  }
};

WineSession session;

struct WineEnvironment : ::testing::Environment {
  void SetUp() override { session.setUp(); }
  void TearDown() override { session.tearDown(); }
};
::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new WineEnvironment);

struct WineTest : ::testing::Test {
  void SetUp() override {
    if (!session.failure.empty()) FAIL() << session.failure;
  }
};

// ---- The build ----------------------------------------------------------

TEST_F(WineTest, CoreSuitePassesOnWindows) {
  const int status = session.run({"wine", kBuild + "/feltwick_tests.exe", "--gtest_color=no"},
                                 "suite.log", 900000);
  const std::string out = session.log("suite.log");
  EXPECT_EQ(status, 0) << out;
  const size_t passed = out.find("[  PASSED  ]");
  ASSERT_NE(passed, std::string::npos) << out;
  EXPECT_EQ(out.find("[  FAILED  ]"), std::string::npos) << out;
  std::cout << "feltwick_tests.exe: " << out.substr(passed, out.find('\n', passed) - passed)
            << "\n";
}

// The hundred codes shot_code wrote on Linux give the same codes from
// their seeds and replay to the same hashes on Windows.
TEST_F(WineTest, ShotCodesReplayAsOnLinux) {
  const int status =
      session.run({"wine", kBuild + "/shot_code.exe", "check",
                   std::string(FELTWICK_SOURCE_DIR) + "/tests/shot_codes/hundred.txt"},
                  "shot_codes.log", 300000);
  const std::string out = session.log("shot_codes.log");
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("shot codes: 100 same, 0 differ"), std::string::npos) << out;
}

TEST_F(WineTest, ExeImportsOnlySystemDlls) {
  ASSERT_EQ(session.run({FELTWICK_MINGW_OBJDUMP, "-p", kBuild + "/feltwick.exe"}, "objdump.log",
                        60000),
            0);
  std::istringstream in(session.log("objdump.log"));
  const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll", "winmm.dll",
                                        "msvcrt.dll"};
  int dlls = 0;
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("DLL Name: ");
    if (at == std::string::npos) continue;
    std::string name = line.substr(at + 10);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(system.count(name) == 1) << "imports " << name;
    ++dlls;
  }
  EXPECT_GE(dlls, 4);
}

// The command line answers as on Linux, without a window: the same cases
// (those a Windows command line carries), the same output and status.
TEST_F(WineTest, CommandLineAnswersWithoutAWindow) {
  for (const CommandLineCase& c : commandLineCases("LICENSE.txt")) {
    if (!c.portable) continue;
    SCOPED_TRACE(c.args[0].substr(0, 40));
    std::vector<std::string> argv{"wine", kBuild + "/feltwick.exe"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(session.run(argv, "args.log", 60000), c.status);
    const std::string out = session.log("args.log");
    if (c.status == 0) {
      EXPECT_EQ(out.rfind(c.says, 0), 0u) << out;
      for (const std::string& words : c.alsoSays) EXPECT_NE(out.find(words), std::string::npos) << words;
    } else {
      EXPECT_EQ(out, c.says);
    }
  }
}

// The backend's own tests (window, text, the eight voices) on one sound
// device, then the voices again where there is none.
TEST_F(WineTest, BackendPassesWithAndWithoutASoundDevice) {
  const std::string exe = kBuild + "/feltwick_win32_tests.exe";
  EXPECT_EQ(session.run({"wine", exe, "--gtest_color=no"}, "win32.log", 300000,
                        WineSession::Sound::NullDevice),
            0)
      << session.log("win32.log");
  const std::string played = session.log("win32.log");
  EXPECT_NE(played.find("[       OK ] Win32Voices.EightVoicesPlayToTheirEnd"), std::string::npos)
      << played;
  EXPECT_EQ(session.run({"wine", exe, "--gtest_color=no", "--gtest_filter=Win32Voices.*"},
                        "win32-silent.log", 300000, WineSession::Sound::Silent),
            0)
      << session.log("win32-silent.log");
  const std::string silent = session.log("win32-silent.log");
  EXPECT_NE(silent.find("[       OK ] Win32Voices.StaySilentWithoutADevice"), std::string::npos)
      << silent;
}

// The exe carries the faces it draws its text with, cut to the game's
// characters, and its icon's largest size compressed: it stays within the
// size it had when it drew with the system's text (801280 bytes).
TEST_F(WineTest, ExeStaysWithinItsSize) {
  struct stat st {};
  ASSERT_EQ(stat((kBuild + "/feltwick.exe").c_str(), &st), 0);
  EXPECT_LE(st.st_size, 801280) << "feltwick.exe";
}

// The icon at every size Windows draws one at, the version resource and the
// manifest's version.
TEST_F(WineTest, ExeCarriesItsIconSizesAndVersion) {
  if (!xvfb::executable("/usr/bin/wrestool") || !xvfb::executable("/usr/bin/icotool")) {
    GTEST_SKIP() << "wrestool and icotool (icoutils) are needed";
  }
  const std::string exe = kBuild + "/feltwick.exe";
  const std::string ico = session.dir + "/feltwick.ico";
  ASSERT_EQ(session.run({"wrestool", "-x", "--type=14", "--name=1", "-o", ico, exe}, "wrestool.log",
                        60000),
            0)
      << session.log("wrestool.log");
  ASSERT_EQ(session.run({"icotool", "-l", ico}, "icotool.log", 60000), 0);
  std::istringstream icons(session.log("icotool.log"));
  std::vector<int> sizes;
  for (std::string line; std::getline(icons, line);) {
    const size_t at = line.find("--width=");
    if (at != std::string::npos) sizes.push_back(std::atoi(line.c_str() + at + 8));
    EXPECT_NE(line.find("--bit-depth=32"), std::string::npos) << line;
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));
  // The 256 px image (the last) is a PNG, the rest bitmaps: a directory
  // entry is 16 bytes after the 6 of the header, its data's offset last.
  const std::string icoBytes = readFile(ico);
  ASSERT_GE(icoBytes.size(), 6u + 16u * sizes.size());
  auto word = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(icoBytes[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(icoBytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(icoBytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(icoBytes[at + 3])) << 24;
  };
  for (size_t i = 0; i < sizes.size(); ++i) {
    const uint32_t at = word(6 + 16 * i + 12);
    ASSERT_LT(at + 8u, icoBytes.size());
    const bool png = icoBytes.compare(at, 8, "\x89PNG\r\n\x1a\n") == 0;
    EXPECT_EQ(png, sizes[i] == 256) << sizes[i] << " px stored as " << (png ? "PNG" : "bitmap");
  }
  std::cout << "the exe's icon resource: " << icoBytes.size() << " bytes\n";

  const std::string version = session.dir + "/version.bin";
  ASSERT_EQ(session.run({"wrestool", "-x", "--raw", "--type=16", "--name=1", "-o", version, exe},
                        "wrestool.log", 60000),
            0);
  // The resource's strings are UTF-16: drop the zero bytes to read them.
  std::string text;
  for (char c : readFile(version)) {
    if (c != '\0') text += c;
  }
  EXPECT_NE(text.find("ProductVersion" FELTWICK_VERSION), std::string::npos) << text;
  EXPECT_NE(text.find("FileVersion" FELTWICK_VERSION), std::string::npos) << text;
  EXPECT_NE(text.find("ProductNameFeltwick"), std::string::npos) << text;
  EXPECT_NE(text.find("CompanyNameThe Feltwick developers"), std::string::npos) << text;
  EXPECT_NE(text.find("LegalCopyrightCopyright (c) 2026 The Feltwick developers"), std::string::npos)
      << text;

  // The manifest names the same version, padded to four numbers.
  const std::string manifest = session.dir + "/manifest.xml";
  ASSERT_EQ(session.run({"wrestool", "-x", "--raw", "--type=24", "--name=1", "-o", manifest, exe},
                        "wrestool.log", 60000),
            0);
  const std::string xml = readFile(manifest);
  EXPECT_NE(xml.find("name=\"Feltwick\" version=\"" FELTWICK_VERSION "."), std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos) << xml;
}

// The backend's window and text at 144 and 192 dpi: the window at its
// scale, its smallest size, full screen, and the game's own glyphs.
TEST_F(WineTest, BackendAtEveryScale) {
  const std::string exe = kBuild + "/feltwick_win32_tests.exe";
  for (const int dpi : {144, 192}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    ASSERT_TRUE(session.setDpi(dpi));
    EXPECT_EQ(session.run({"wine", exe, "--gtest_color=no", "--gtest_filter=Win32Window.*"},
                          "win32-scaled.log", 300000),
              0)
        << session.log("win32-scaled.log");
  }
  EXPECT_TRUE(session.setDpi(96));
}

// ---- The game in its window -----------------------------------------------

// Which pixels of a frame are text: the rectangles the game gave the
// platform's text output (the shadow copies included).
std::vector<bool> textMask() {
  std::vector<bool> mask(kTableW * kTableH, false);
  for (const headless::TextCall& t : headless::textCalls()) {
    for (int y = t.top < 0 ? 0 : t.top; y < t.bottom && y < kTableH; ++y) {
      for (int x = t.left < 0 ? 0 : t.left; x < t.right && x < kTableW; ++x) {
        mask[y * kTableW + x] = true;
      }
    }
  }
  return mask;
}

// The frame the game must show now, rendered here with the same code and
// the same text rasteriser, and where its text lies.
struct Expected {
  Pixels pixels;
  std::vector<bool> text;
};
Expected renderedFrame() {
  headless::clearTextCalls();
  renderFrame(video.canvas, game, app.view);
  return {Pixels(video.canvas.pixels, video.canvas.pixels + kTableW * kTableH), textMask()};
}

int mismatches(const Pixels& shot, const Expected& expected, std::string* first) {
  if (shot.size() != expected.pixels.size()) return -1;
  int bad = 0;
  for (size_t i = 0; i < shot.size(); ++i) {
    if (shot[i] == expected.pixels[i]) continue;
    if (bad++ == 0) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "first at (%zu, %zu): window %06x, rendered %06x",
                    i % kTableW, i / kTableW, shot[i], expected.pixels[i]);
      *first = buf;
    }
  }
  return bad;
}

int changedPixels(const Pixels& a, const Pixels& b) {
  if (a.size() != b.size()) return -1;
  int changed = 0;
  for (size_t i = 0; i < a.size(); ++i) changed += a[i] != b[i];
  return changed;
}

struct GameUnderWine : WineTest {
  Display* x = nullptr;
  pid_t program = -1;
  Window window = 0;
  int left = 0;  // the client area inside the window Wine draws its frame on
  int top = 0;

  void SetUp() override {
    WineTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(xvfb::executable("/usr/bin/xdotool")) << "xdotool is needed";
    x = XOpenDisplay(session.server.display.c_str());
    ASSERT_NE(x, nullptr);
    program = session.spawn({"wine", kBuild + "/feltwick.exe"}, "game.log");
    window = xvfb::findWindow(x, "Feltwick", 0, 0, 0, 60000);
    ASSERT_NE(window, 0u) << "no window titled Feltwick appeared\n" << session.log("game.log");
    XWindowAttributes attrs;
    ASSERT_NE(XGetWindowAttributes(x, window, &attrs), 0);
    // Equal borders left, right and below; the caption on top.
    left = (attrs.width - kTableW) / 2;
    top = attrs.height - kTableH - left;
    ASSERT_GE(left, 0) << attrs.width;
    ASSERT_GE(top, 0) << attrs.height;

    resetGlobals();
    headless::reset();
    // The window's text is drawn by the same rasteriser, so it must match
    // to the pixel too.
    ASSERT_TRUE(textOpenFonts());
    headless::setTextRasterizer(textDraw);
    paintBackgrounds(video.backgrounds);
  }

  void TearDown() override {
    if (program > 0) {
      kill(program, SIGKILL);
      waitpid(program, nullptr, 0);
    }
    if (x != nullptr) XCloseDisplay(x);
  }

  Pixels shot() { return xvfb::screenshot(x, window, kTableW, kTableH, left, top); }

  // Screenshots until every pixel matches (the game may be a
  // frame behind the input) or the time is up; the last mismatch count.
  int awaitMatch(const Expected& expected, std::string* first) {
    const auto end = xvfb::Clock::now() + std::chrono::seconds(10);
    int bad = -1;
    do {
      bad = mismatches(shot(), expected, first);
      if (bad == 0) return 0;
      xvfb::pause(30);
    } while (xvfb::Clock::now() < end);
    return bad;
  }

  // xdotool with client coordinates: "@x,y" becomes a move to that point.
  void xdo(const std::string& args) {
    const std::string cmd = "DISPLAY=" + session.server.display + " xdotool " + args;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  std::string moveTo(int cx, int cy) {
    return "mousemove --window " + std::to_string(window) + " " + std::to_string(cx + left) + " " +
           std::to_string(cy + top);
  }
};

TEST_F(GameUnderWine, PlayAShotAndCloseTheWindow) {
  std::string first;

  // The menu, with the mouse on no row.
  xdo("windowfocus --sync " + std::to_string(window) + " " + moveTo(50, 50));
  onMouseMove(50, 50);
  EXPECT_EQ(awaitMatch(renderedFrame(), &first), 0) << "menu: " << first;

  // Key 1: a match against the computer, the cue ball in hand.
  xdo("key 1");
  onKeyDown(Key::Num1, true);
  ASSERT_TRUE(app.view.inGame);
  updateGame(0.0f);
  EXPECT_EQ(awaitMatch(renderedFrame(), &first), 0) << "ball in hand: " << first;

  // A click in the D places the cue ball and points the cue up the table.
  xdo(moveTo(250, 375) + " click 1");
  onMouseMove(250, 375);
  onLeftButtonDown(250, 375);
  onLeftButtonUp(250, 375);
  ASSERT_EQ(game.state, Aiming);
  updateGame(0.0f);
  EXPECT_EQ(awaitMatch(renderedFrame(), &first), 0) << "placed: " << first;

  // The cue turned towards the point the shot will be played at.
  xdo(moveTo(700, 375));
  onMouseMove(700, 375);
  updateGame(0.0f);
  const Expected aimed = renderedFrame();
  EXPECT_EQ(awaitMatch(aimed, &first), 0) << "aimed: " << first;

  // The button held half a second and released: with the mouse still, the
  // frame goes on changing while the balls roll.
  xdo("mousedown 1 sleep 0.5 mouseup 1");
  const auto end = xvfb::Clock::now() + std::chrono::seconds(10);
  Pixels before = shot();
  int changes = 0;
  while (changes < 5 && xvfb::Clock::now() < end) {
    const Pixels now = shot();
    if (changedPixels(before, now) > 0) ++changes;
    before = now;
    xvfb::pause(40);
  }
  EXPECT_EQ(changes, 5) << "the balls did not move after the shot";
  EXPECT_GT(changedPixels(aimed.pixels, before), 500);

  // Alt+F4, the window's close command, ends the program normally.
  xdo("key alt+F4");
  EXPECT_EQ(xvfb::waitExit(program, 30000), 0) << session.log("game.log");
}

// Where the expected frame is flat over a 5 x 5 neighbourhood and not
// text, the window (w x h from the client area's corner, the image at offY
// below it, scaled by scale) shows that colour within 3; why tells the
// first place it does not.
bool showsScaled(const Pixels& shot, int w, int h, int offY, float scale, const Expected& frame,
                 std::string* why) {
  const Pixels& expected = frame.pixels;
  if (shot.size() != static_cast<size_t>(w) * h) return false;
  for (int y = offY; y < h - offY; y += 11) {
    for (int cx = 0; cx < w; cx += 11) {
      const int bx = static_cast<int>(static_cast<float>(cx) / scale);
      const int by = static_cast<int>(static_cast<float>(y - offY) / scale);
      if (bx < 2 || by < 2 || bx >= kTableW - 2 || by >= kTableH - 2) continue;
      const uint32_t want = expected[by * kTableW + bx];
      bool flat = true;
      for (int dy = -2; dy <= 2 && flat; ++dy) {
        for (int dx = -2; dx <= 2 && flat; ++dx) {
          const int i = (by + dy) * kTableW + bx + dx;
          flat = expected[i] == want && !frame.text[i];
        }
      }
      if (!flat) continue;
      const uint32_t got = shot[static_cast<size_t>(y) * w + cx];
      for (int sh = 0; sh <= 16; sh += 8) {
        const int d = static_cast<int>((got >> sh) & 255u) - static_cast<int>((want >> sh) & 255u);
        if (d > 3 || d < -3) {
          char buf[96];
          std::snprintf(buf, sizeof buf, "at (%d, %d): window %06x, expected %06x", cx, y, got, want);
          *why = buf;
          return false;
        }
      }
    }
  }
  return true;
}

// At 150 % the game opens at 1650 x 1110 and the frame fills it; a click on
// the scaled menu row lands on it; F11 covers the screen and Alt+Enter
// gives the window back where it was. At 200 % the window, 2200 x 1480
// asked, is held to the 1800 x 1600 screen, in proportion.
TEST_F(WineTest, TheGameAtOneAndAHalfAndTwiceTheScale) {
  ASSERT_TRUE(xvfb::executable("/usr/bin/xdotool")) << "xdotool is needed";
  Display* x = XOpenDisplay(session.server.display.c_str());
  ASSERT_NE(x, nullptr);
  const std::string display = "DISPLAY=" + session.server.display + " xdotool ";
  for (int dpi : {144, 192}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    ASSERT_TRUE(session.setDpi(dpi));
    pid_t program = session.spawn({"wine", kBuild + "/feltwick.exe"}, "game-scaled.log");
    const Window window = xvfb::findWindow(x, "Feltwick", 0, 0, 0, 60000);
    ASSERT_NE(window, 0u) << session.log("game-scaled.log");
    XWindowAttributes attrs;
    ASSERT_NE(XGetWindowAttributes(x, window, &attrs), 0);
    Window child = 0;
    int screenX = 0, screenY = 0;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &screenX, &screenY, &child);
    EXPECT_GE(screenX, 0);
    EXPECT_GE(screenY, 0);
    EXPECT_LE(screenX + attrs.width, 1800);
    EXPECT_LE(screenY + attrs.height, 1600);
    if (dpi == 192) {
      // Held to the screen: wider than at 150 %, as wide as the screen less
      // Wine's frame.
      EXPECT_GT(attrs.width, 1700);
      kill(program, SIGKILL);
      waitpid(program, nullptr, 0);
      session.run({"wineserver", "-w"}, "wineserver.log", 60000);
      continue;
    }
    constexpr int kW = 1650, kH = 1110;
    const int left = (attrs.width - kW) / 2;
    const int top = attrs.height - kH - left;
    ASSERT_GE(left, 0) << attrs.width;
    ASSERT_GE(top, 0) << attrs.height;

    resetGlobals();
    headless::reset();
    paintBackgrounds(video.backgrounds);
    auto awaitShown = [&](std::string* why) {
      const Expected expected = renderedFrame();
      const auto end = xvfb::Clock::now() + std::chrono::seconds(10);
      do {
        if (showsScaled(xvfb::screenshot(x, window, kW, kH, left, top), kW, kH, 0, 1.5f, expected,
                        why)) {
          return true;
        }
        xvfb::pause(30);
      } while (xvfb::Clock::now() < end);
      return false;
    };
    const std::string move = "mousemove --window " + std::to_string(window) + " ";
    std::string why;
    // The menu, the mouse over no row; then over Hard, scaled: back-buffer
    // (500, 430) is client (750, 645).
    ASSERT_EQ(std::system((display + "windowfocus --sync " + std::to_string(window) + " " + move +
                           std::to_string(left + 30) + " " + std::to_string(top + 30))
                              .c_str()),
              0);
    onMouseMove(20, 20);
    EXPECT_TRUE(awaitShown(&why)) << "menu: " << why;
    ASSERT_EQ(std::system((display + move + std::to_string(left + 750) + " " +
                           std::to_string(top + 645) + " click 1")
                              .c_str()),
              0);
    onMouseMove(500, 430);
    onLeftButtonDown(500, 430);
    onLeftButtonUp(500, 430);
    ASSERT_TRUE(app.view.inGame);
    ASSERT_EQ(game.playerLevel[1], 3);
    updateGame(0.0f);
    EXPECT_TRUE(awaitShown(&why)) << "the match against Hard: " << why;

    // F11: the whole screen, no frame; Alt+Enter: back where it was.
    ASSERT_EQ(std::system((display + "key F11").c_str()), 0);
    EXPECT_EQ(xvfb::findWindow(x, "Feltwick", 1800, 1600, 0, 10000), window) << "not full screen";
    ASSERT_EQ(std::system((display + "keydown alt key Return keyup alt").c_str()), 0);
    EXPECT_EQ(xvfb::findWindow(x, "Feltwick", attrs.width, attrs.height, 0, 10000), window)
        << "not back to its size";
    int backX = 0, backY = 0;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &backX, &backY, &child);
    EXPECT_EQ(backX, screenX);
    EXPECT_EQ(backY, screenY);
    ASSERT_EQ(std::system((display + "key alt+F4").c_str()), 0);
    EXPECT_EQ(xvfb::waitExit(program, 30000), 0) << session.log("game-scaled.log");
  }
  XCloseDisplay(x);
  EXPECT_TRUE(session.setDpi(96));
}

// The loop's iterations per second and the cost of one present while a
// human aims, printed for the record.
TEST_F(WineTest, PacingIsReported) {
  const int status = session.run({"wine", kBuild + "/feltwick_pacing.exe"}, "pacing.log", 120000);
  const std::string out = session.log("pacing.log");
  EXPECT_EQ(status, 0) << out;
  std::cout << out;
}

}  // namespace
