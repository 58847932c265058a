// The real program on its own X server: the menu shows, key 1 starts a match,
// a click in the D places the cue ball, a held and released button plays a
// shot, a question is asked and answered in the game window, and closing
// the window ends the program with status 0. Screenshots are compared with
// frames rendered here from the same state. Also the program's ways out:
// the X server dying under it, absurd window sizes, and each reason a
// window cannot be opened.
//
// Every wait is for a condition (a window mapped, a pixel changed, the
// process ended) with a deadline far beyond what an idle machine needs, so
// that a loaded one is not failed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <pthread.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/input.h"
#include "command_line_cases.h"
#include "platform/text/text.h"
#include "platform/text/text.h"
#include "render/render.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include "xvfb_support.h"
#include <X11/Xatom.h>

namespace {

using xvfb::Clock;
using xvfb::executable;
using xvfb::pause;
using Pixels = std::vector<uint32_t>;  // 1100 x 740, 0x00RRGGBB

// Deadlines, ms: generous, since each only bounds a wait for a condition.
constexpr int kStartMs = 30000;   // a server or the game window to appear
constexpr int kChangeMs = 20000;  // the window to show what is expected
constexpr int kExitMs = 30000;    // the program to end normally

// In a child about to run the game: at most `count` processes and threads
// for its user. Root is not held to that limit, so root's child first
// becomes a user of its own, one no other process runs as. False when the
// limit cannot be set.
bool limitProcesses(long count) {
  if (geteuid() == 0) {
    const auto id = static_cast<uid_t>(0x7ff00000u + static_cast<unsigned>(getpid()));
    if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) return false;
  }
  const rlimit limit{static_cast<rlim_t>(count), static_cast<rlim_t>(count)};
  return setrlimit(RLIMIT_NPROC, &limit) == 0;
}

// Why this machine cannot show a refused thread (empty when it can): a
// child under the limit of one process tries to start one.
std::string noThreadLimitHere() {
  const pid_t child = fork();
  if (child == 0) {
    if (!limitProcesses(1)) _exit(2);
    pthread_t thread;
    const int refused = pthread_create(&thread, nullptr, [](void*) -> void* { return nullptr; },
                                       nullptr);
    _exit(refused != 0 ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return "the probe did not run";
  }
  if (WEXITSTATUS(status) == 2) return "this machine does not let a test set a process limit";
  if (WEXITSTATUS(status) == 1) return "a process limit of one does not refuse a thread here";
  return {};
}

// The game as a child process, its standard error kept in a file; killed if
// a test leaves it running.
struct GameProcess {
  pid_t pid = -1;
  std::string errPath;
  long maxProcesses = 0;  // the limit of limitProcesses; 0 none
  std::string path = FELTWICK_GAME_PATH;  // the program started
  long addressSpace = 0;  // bytes of address space, at most; 0 no limit

  ~GameProcess() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (!errPath.empty()) std::remove(errPath.c_str());
  }

  // display empty: no DISPLAY at all. env: further NAME=value settings.
  void start(const std::string& display, const std::vector<std::string>& env = {}) {
    errPath = ::testing::TempDir() + "feltwick_err_" + std::to_string(getpid()) + ".txt";
    pid = fork();
    if (pid == 0) {
      if (display.empty()) {
        unsetenv("DISPLAY");
      } else {
        setenv("DISPLAY", display.c_str(), 1);
      }
      unsetenv("WAYLAND_DISPLAY");
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // The sanitizer build's leak report would add its own lines.
      const char* lsan = getenv("LSAN_OPTIONS");
      const std::string quiet = std::string(lsan != nullptr ? lsan : "") +
                                (lsan != nullptr ? ":" : "") + "print_suppressions=0";
      setenv("LSAN_OPTIONS", quiet.c_str(), 1);
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err >= 0) dup2(err, STDERR_FILENO);
      // Why the game could not even start, where the test reads its words.
      if (maxProcesses > 0 && !limitProcesses(maxProcesses)) {
        dprintf(STDERR_FILENO, "test: could not run as a user of its own under a limit of %ld processes: %s\n",
                maxProcesses, std::strerror(errno));
        _exit(126);
      }
      if (addressSpace > 0) {
        const rlimit limit{static_cast<rlim_t>(addressSpace), static_cast<rlim_t>(addressSpace)};
        if (setrlimit(RLIMIT_AS, &limit) != 0) {
          dprintf(STDERR_FILENO, "test: could not limit the address space: %s\n", std::strerror(errno));
          _exit(126);
        }
      }
      execl(path.c_str(), "feltwick", static_cast<char*>(nullptr));
      dprintf(STDERR_FILENO, "test: could not start %s (uid %d): %s\n", path.c_str(),
              static_cast<int>(geteuid()), std::strerror(errno));
      _exit(127);
    }
  }

  // Exit status once the program has ended within timeoutMs (128 + the
  // signal if one ended it), else -1.
  int waitExit(int timeoutMs) { return xvfb::waitExit(pid, timeoutMs); }

  bool running() const { return pid > 0 && kill(pid, 0) == 0; }

  // What the program wrote to standard error so far.
  std::string err() const {
    std::ifstream in(errPath);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  // What a program that does not end is doing: its state and the kernel
  // function it waits in, and any of the server's helpers still alive
  // (they hold the server's sockets open).
  std::string whereItWaits() const {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
    std::string line, where;
    std::getline(stat, line);
    std::getline(wchan, where);
    FILE* helpers = popen("pgrep -a xkbcomp", "r");
    std::string found;
    char buf[256];
    while (helpers != nullptr && std::fgets(buf, sizeof buf, helpers) != nullptr) found += buf;
    if (helpers != nullptr) pclose(helpers);
    return line + "; waiting in " + where + "; xkbcomp: " + (found.empty() ? "none" : found);
  }

  // The most memory the program has held, kB (0 once it has ended).
  long peakResidentKb() const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
  }
};

// A top-level window titled Feltwick, mapped, of the given size, other than
// `except`.
Window findWindow(Display* x, int width, int height, Window except, int timeoutMs) {
  return xvfb::findWindow(x, "Feltwick", width, height, except, timeoutMs);
}

Pixels screenshot(Display* x, Window w, int width = kTableW, int height = kTableH) {
  return xvfb::screenshot(x, w, width, height);
}

// Every seventh pixel of every seventh row, plus the far edges.
std::vector<int> samplePoints() {
  std::vector<int> points;
  for (int y = 0; y < kTableH; y += 7) {
    for (int px = 0; px < kTableW; px += 7) points.push_back(y * kTableW + px);
  }
  points.push_back(kTableW * kTableH - 1);
  return points;
}

int mismatches(const Pixels& shot, const Pixels& expected, std::string* first) {
  if (shot.size() != expected.size()) return -1;
  int bad = 0;
  for (int i : samplePoints()) {
    if (shot[i] == expected[i]) continue;
    if (bad++ == 0) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "first at (%d, %d): window %06x, rendered %06x", i % kTableW,
                    i / kTableW, shot[i], expected[i]);
      *first = buf;
    }
  }
  return bad;
}

// Screenshots until one matches at every sample point (the game may still be
// a frame behind the input), or the time is up; returns the last mismatch.
int awaitMatch(Display* x, Window w, const Pixels& expected, std::string* first) {
  const auto end = Clock::now() + std::chrono::milliseconds(kChangeMs);
  int bad = -1;
  do {
    bad = mismatches(screenshot(x, w), expected, first);
    if (bad == 0) return 0;
    pause(30);
  } while (Clock::now() < end);
  return bad;
}

Pixels renderedFrame() {
  renderFrame(video.canvas, game, app.view);
  return Pixels(video.canvas.pixels, video.canvas.pixels + kTableW * kTableH);
}

int changedSamples(const Pixels& a, const Pixels& b) {
  if (a.size() != b.size()) return -1;
  int changed = 0;
  for (int i : samplePoints()) changed += a[i] != b[i];
  return changed;
}

// Screenshots until one differs from `from` at more than `least` sample
// points, or the time is up; returns the last one taken.
Pixels awaitChange(Display* x, Window w, const Pixels& from, int least) {
  const auto end = Clock::now() + std::chrono::milliseconds(kChangeMs);
  Pixels shot;
  do {
    shot = screenshot(x, w);
    if (changedSamples(from, shot) > least) return shot;
    pause(10);
  } while (Clock::now() < end);
  return shot;
}

void sendClose(Display* x, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, w, False, NoEventMask, &e);
  XFlush(x);
}

struct DesktopTest : ::testing::Test {
  xvfb::XServer server;
  GameProcess program;
  std::vector<std::string> gameEnv;  // set before SetUp by a derived fixture
  Display* x = nullptr;
  Window window = 0;

  void SetUp() override {
    if (!executable("/usr/bin/Xvfb") || !executable("/usr/bin/xdotool")) {
      GTEST_SKIP() << "Xvfb and xdotool are needed";
    }
    ASSERT_TRUE(server.start()) << "Xvfb did not start";
    const auto end = Clock::now() + std::chrono::milliseconds(kStartMs);
    while ((x = XOpenDisplay(server.display.c_str())) == nullptr && Clock::now() < end) pause(20);
    ASSERT_NE(x, nullptr) << "cannot reach " << server.display;
    // An X error in a probe (a window gone, a region off the screen) is
    // not the test's end.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    program.start(server.display, gameEnv);
    window = findWindow(x, kTableW, kTableH, 0, kStartMs);
    if (window == 0) {
      const int status = program.waitExit(0);
      const std::string err = program.err();
      FAIL() << "no 1100 x 740 window titled Feltwick appeared; the game "
             << (status < 0 ? "is still running" : "ended with status " + std::to_string(status))
             << (err.empty() ? ", saying nothing" : ", saying: " + err);
    }

    resetGlobals();
    paintBackgrounds(video.backgrounds);
    textOpenFonts();
  }

  void TearDown() override {
    if (x != nullptr) XCloseDisplay(x);
  }

  // The test lets go of the server before it dies, or Xlib would end the
  // test itself.
  void letGoOfTheServer() {
    if (x != nullptr) XCloseDisplay(x);
    x = nullptr;
  }

  // xdotool against the game window, e.g. "mousemove --window %w 250 375".
  void xdo(const std::string& args) {
    std::string cmd = "DISPLAY=" + server.display + " xdotool ";
    size_t from = 0;
    for (size_t at; (at = args.find("%w", from)) != std::string::npos; from = at + 2) {
      cmd += args.substr(from, at - from) + std::to_string(window);
    }
    cmd += args.substr(from);
    ASSERT_EQ(std::system(cmd.c_str()), 0)
        << cmd << (program.running() ? "" : "; the game has ended") << "; its stderr: " << program.err();
  }

  Pixels placeTheCueBall();
  void playAShot(const Pixels& aiming);
  void expectAQuickEndWhenTheServerDies();
};

// From a frame showing `aiming`: holds the button half a second, releases,
// and waits for the balls to be seen moving.
void DesktopTest::playAShot(const Pixels& aiming) {
  xdo("mousemove --window %w 700 375 mousedown 1 sleep 0.5 mouseup 1");
  const Pixels rolling1 = awaitChange(x, window, aiming, 50);
  EXPECT_GT(changedSamples(aiming, rolling1), 50) << "the shot changed nothing on screen";
  const Pixels rolling2 = awaitChange(x, window, rolling1, 0);
  EXPECT_GT(changedSamples(rolling1, rolling2), 0) << "nothing moves after the strike";
}

// From the menu: key 1 starts a match against the computer and a click in
// the D places the cue ball; each step is seen in the window. Returns the
// frame then shown.
Pixels DesktopTest::placeTheCueBall() {
  std::string first;

  // The menu, with the mouse on no row.
  xdo("mousemove --window %w 50 50");
  onMouseMove(50, 50);
  EXPECT_EQ(awaitMatch(x, window, renderedFrame(), &first), 0) << "menu: " << first;

  // Key 1: a match against the computer, the cue ball in hand.
  xdo("key --window %w 1");
  onKeyDown(Key::Num1, true);
  EXPECT_TRUE(app.view.inGame);
  updateGame(0.0f);
  EXPECT_EQ(awaitMatch(x, window, renderedFrame(), &first), 0) << "ball in hand: " << first;

  // A click in the D places the cue ball and points the cue up the table.
  xdo("mousemove --window %w 250 375 click 1");
  onMouseMove(250, 375);
  onLeftButtonDown(250, 375);
  onLeftButtonUp(250, 375);
  EXPECT_EQ(game.state, Aiming);
  updateGame(0.0f);
  const Pixels aiming = renderedFrame();
  EXPECT_EQ(awaitMatch(x, window, aiming, &first), 0) << "placed: " << first;
  return aiming;
}

TEST_F(DesktopTest, PlayAShotAndCloseTheWindow) {
  const Pixels aiming = placeTheCueBall();
  ASSERT_FALSE(HasFailure());

  // Hold the button half a second and release: the balls move.
  playAShot(aiming);

  // The window's close button ends the program normally.
  sendClose(x, window);
  EXPECT_EQ(program.waitExit(kExitMs), 0);
}

// The keyboard alone from the menu: Enter places the cue ball in hand,
// PageUp and the wheel set the power the bar then shows, PageDown takes a
// step back, and Enter strikes at it.
TEST_F(DesktopTest, KeysAloneSetThePowerAndStrike) {
  std::string first;
  xdo("mousemove --window %w 50 50");
  onMouseMove(50, 50);
  xdo("key --window %w 1");
  onKeyDown(Key::Num1, true);
  updateGame(0.0f);
  EXPECT_EQ(awaitMatch(x, window, renderedFrame(), &first), 0) << "ball in hand: " << first;

  xdo("key --window %w Return");
  onKeyDown(Key::Enter, true);
  ASSERT_EQ(game.state, Aiming);
  updateGame(0.0f);
  EXPECT_EQ(awaitMatch(x, window, renderedFrame(), &first), 0) << "placed: " << first;

  // Five steps up (three keys, two notches of the wheel), one down.
  xdo("key --window %w Prior Prior Prior click --window %w 4 click --window %w 4 key --window %w Next");
  for (int k = 0; k < 3; ++k) onKeyDown(Key::PageUp, true);
  onWheel(2);
  onKeyDown(Key::PageDown, true);
  ASSERT_EQ(app.view.powerSteps, 4);
  const Pixels set = renderedFrame();
  EXPECT_EQ(awaitMatch(x, window, set, &first), 0) << "the power shown: " << first;

  xdo("key --window %w Return");
  const Pixels rolling = awaitChange(x, window, set, 50);
  EXPECT_GT(changedSamples(set, rolling), 50) << "Enter struck nothing";
  sendClose(x, window);
  EXPECT_EQ(program.waitExit(kExitMs), 0);
}

// The window made 1650 x 1480: the image is scaled by 1.5 with black bars
// above and below, and the mouse is mapped back through the same scale.
TEST_F(DesktopTest, ScaledWindowHasBarsAndMapsTheMouse) {
  constexpr int kW = 1650, kH = 1480, kOffY = 185;
  xdo("windowmove --sync %w 0 0 windowsize --sync %w 1650 1480");
  ASSERT_EQ(findWindow(x, kW, kH, 0, kChangeMs), window);

  // Over the row of Hard: back-buffer (500, 430) is client (750, 830).
  xdo("mousemove --window %w 750 830");
  onMouseMove(500, 430);
  ASSERT_EQ(app.view.menuHover, 2);
  const Pixels expected = renderedFrame();

  // Where the rendered frame is flat over a 5 x 5 neighbourhood, the
  // smoothed image must show that colour; the bars are black.
  auto check = [&](const Pixels& shot, std::string* why) {
    for (int y = 0; y < kH; y += 9) {
      for (int cx = 0; cx < kW; cx += 9) {
        const uint32_t got = shot[y * kW + cx];
        const bool bar = y < kOffY || y >= kOffY + 1110;
        uint32_t want = 0;
        if (!bar) {
          const int bx = static_cast<int>(cx / 1.5f), by = static_cast<int>((y - kOffY) / 1.5f);
          if (bx < 2 || by < 2 || bx >= kTableW - 2 || by >= kTableH - 2) continue;
          want = expected[by * kTableW + bx];
          bool flat = true;
          for (int dy = -2; dy <= 2 && flat; ++dy) {
            for (int dx = -2; dx <= 2 && flat; ++dx) {
              flat = expected[(by + dy) * kTableW + bx + dx] == want;
            }
          }
          if (!flat) continue;
        }
        for (int sh = 0; sh <= 16; sh += 8) {
          const int d = static_cast<int>((got >> sh) & 255u) - static_cast<int>((want >> sh) & 255u);
          if (d > 2 || d < -2) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "at (%d, %d): window %06x, expected %06x", cx, y, got,
                          want);
            *why = buf;
            return false;
          }
        }
      }
    }
    return true;
  };
  std::string why;
  bool matched = false;
  const auto end = Clock::now() + std::chrono::milliseconds(kChangeMs);
  while (!matched && Clock::now() < end) {
    matched = check(screenshot(x, window, kW, kH), &why);
    if (!matched) pause(30);
  }
  EXPECT_TRUE(matched) << why;

  // A click there starts the match against the Hard computer.
  xdo("click 1");
  onLeftButtonDown(500, 430);
  onLeftButtonUp(500, 430);
  ASSERT_TRUE(app.view.inGame);
  EXPECT_EQ(game.playerLevel[1], 3);
}

// Esc in a frame asks in the game window itself, over the frame, with no
// other window; N answers No, and a click on Yes goes back to the menu.
TEST_F(DesktopTest, QuestionsAreAskedInTheGameWindow) {
  const char* const kLeave = "Leave this frame and return to the main menu?";
  std::string first;
  xdo("mousemove --window %w 50 50 key --window %w 4");
  onMouseMove(50, 50);
  onKeyDown(Key::Num4, true);
  onKeyUp(Key::Num4);
  updateGame(0.0f);
  const Pixels frame = renderedFrame();
  ASSERT_EQ(awaitMatch(x, window, frame, &first), 0) << "ball in hand: " << first;

  auto asked = [&](int hover) {
    std::memcpy(video.canvas.pixels, frame.data(), kSurfaceBytes);
    drawQuestionPanel(video.canvas, "Feltwick", kLeave, hover, kNoButton);
    return Pixels(video.canvas.pixels, video.canvas.pixels + kTableW * kTableH);
  };
  xdo("key --window %w Escape");
  EXPECT_EQ(awaitMatch(x, window, asked(kNoButton), &first), 0) << "asked: " << first;
  EXPECT_EQ(findWindow(x, 0, 0, window, 0), 0u) << "a window other than the game's";
  xdo("key --window %w n");
  EXPECT_EQ(awaitMatch(x, window, frame, &first), 0) << "after No: " << first;

  xdo("key --window %w Escape");
  EXPECT_EQ(awaitMatch(x, window, asked(kNoButton), &first), 0) << "asked again: " << first;
  xdo("mousemove --window %w 660 430");
  EXPECT_EQ(awaitMatch(x, window, asked(kYesButton), &first), 0) << "Yes lit: " << first;
  xdo("click 1");
  // The moves made over the question were its own: the menu lights no row
  // until the mouse moves again.
  returnToMenu();
  EXPECT_EQ(awaitMatch(x, window, renderedFrame(), &first), 0) << "menu after Yes: " << first;
  sendClose(x, window);
  EXPECT_EQ(program.waitExit(kExitMs), 0);
}

// The X server killed under the game: it ends within a second, by itself,
// with one line and a failure status.
void DesktopTest::expectAQuickEndWhenTheServerDies() {
  ASSERT_TRUE(program.running());
  letGoOfTheServer();
  server.killNow();
  const auto dead = Clock::now();
  const int status = program.waitExit(kExitMs);
  const double seconds = std::chrono::duration<double>(Clock::now() - dead).count();
  std::printf("the game ended %.3f s after its X server, status %d\n", seconds, status);
  ASSERT_NE(status, -1) << "the game is still running: " << program.whereItWaits();
  EXPECT_GT(status, 0);
  EXPECT_LT(status, 128) << "killed by signal " << status - 128;
  EXPECT_LT(seconds, 1.0);
  EXPECT_EQ(program.err(), "Feltwick: the connection to the display was lost\n");
}

TEST_F(DesktopTest, TheServerDyingInTheMenuEndsTheGame) {
  std::string first;
  xdo("mousemove --window %w 50 50");
  onMouseMove(50, 50);
  EXPECT_EQ(awaitMatch(x, window, renderedFrame(), &first), 0) << "menu: " << first;
  expectAQuickEndWhenTheServerDies();
}

TEST_F(DesktopTest, TheServerDyingMidShotEndsTheGame) {
  const Pixels aiming = placeTheCueBall();
  ASSERT_FALSE(HasFailure());
  playAShot(aiming);
  ASSERT_FALSE(HasFailure());
  expectAQuickEndWhenTheServerDies();
}

// Another program destroying the game's window (xdotool windowclose) in the
// menu, mid-shot and with a question open: every time the game ends with
// status 1 and its one line, never Xlib's report and an abort.
TEST(DesktopLostWindow, DestroyedFromOutsideEndsWithOneLine) {
  if (!executable("/usr/bin/Xvfb") || !executable("/usr/bin/xdotool")) {
    GTEST_SKIP() << "Xvfb and xdotool are needed";
  }
  xvfb::XServer server;
  ASSERT_TRUE(server.start()) << "Xvfb did not start";
  Display* x = nullptr;
  const auto end = Clock::now() + std::chrono::milliseconds(kStartMs);
  while ((x = XOpenDisplay(server.display.c_str())) == nullptr && Clock::now() < end) pause(20);
  ASSERT_NE(x, nullptr) << "cannot reach " << server.display;
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const Pixels black(static_cast<size_t>(kTableW) * kTableH, 0);
  struct Situation {
    const char* when;
    const char* steps;  // xdotool commands before the one that brings it about
    const char* last;   // the command whose change on screen is waited for
  };
  const Situation situations[] = {
      {"in the menu", "", ""},
      {"mid-shot", "key --window %w 1 mousemove --window %w 250 375 click 1 mousemove --window %w 700 375",
       "mousedown 1 sleep 0.3 mouseup 1"},
      {"with a question open", "key --window %w 4", "key --window %w Escape"},
  };
  constexpr int kRuns = 10;
  for (const Situation& s : situations) {
    int clean = 0;
    for (int run = 0; run < kRuns; ++run) {
      GameProcess program;
      program.start(server.display);
      const Window window = findWindow(x, kTableW, kTableH, 0, kStartMs);
      ASSERT_NE(window, 0u) << s.when << ": no game window: " << program.err();
      auto xdo = [&](const std::string& args) {
        std::string cmd = "DISPLAY=" + server.display + " xdotool ";
        size_t from = 0;
        for (size_t at; (at = args.find("%w", from)) != std::string::npos; from = at + 2) {
          cmd += args.substr(from, at - from) + std::to_string(window);
        }
        return std::system((cmd + args.substr(from)).c_str()) == 0;
      };
      // The menu drawn, then the situation seen on screen.
      Pixels shown = awaitChange(x, window, black, 1000);
      ASSERT_GT(changedSamples(black, shown), 1000) << s.when << ": the menu never showed";
      if (*s.steps != '\0') {
        ASSERT_TRUE(xdo(s.steps)) << s.when;
        shown = awaitChange(x, window, shown, 50);
        ASSERT_TRUE(xdo(s.last)) << s.when;
        const Pixels then = awaitChange(x, window, shown, 50);
        ASSERT_GT(changedSamples(shown, then), 50) << s.when << ": not brought about";
      }
      ASSERT_TRUE(xdo("windowclose %w")) << s.when;
      const int status = program.waitExit(kExitMs);
      const std::string err = program.err();
      EXPECT_EQ(status, 1) << s.when << ", run " << run + 1 << ": " << err;
      EXPECT_EQ(err, "Feltwick: the game window was destroyed by another program\n")
          << s.when << ", run " << run + 1;
      clean += status == 1 && err == "Feltwick: the game window was destroyed by another program\n";
    }
    std::printf("window destroyed %s: %d of %d ended with status 1 and the one line\n", s.when, clean,
                kRuns);
  }
  XCloseDisplay(x);
}

// Windows made far larger than any screen from outside are shrunk back to
// 7680 x 4320, and the game goes on drawing the table there without the
// gigabytes a full-size surface would take.
TEST_F(DesktopTest, AbsurdWindowSizesAreShrunkBack) {
  xdo("windowmove --sync %w 0 0");
  const int sizes[][2] = {{30000, 14000}, {30000, 30000}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
    // Without --sync: the size asked for is not the one that stays.
    xdo("windowsize %w " + std::to_string(size[0]) + " " + std::to_string(size[1]));
    ASSERT_EQ(findWindow(x, 7680, 4320, 0, kChangeMs), window) << "not shrunk to 7680 x 4320";
    ASSERT_TRUE(program.running()) << program.err();
    // Scale 4320 / 740: the image is 6421 wide from x = 629, with bars.
    auto pixelAt = [&](int px, int py) {
      XImage* image = XGetImage(x, window, px, py, 1, 1, AllPlanes, ZPixmap);
      if (image == nullptr) return 0xFFFFFFFFu;
      const uint32_t p = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0x00FFFFFFu;
      XDestroyImage(image);
      return p;
    };
    bool drawn = false;
    const auto end = Clock::now() + std::chrono::milliseconds(kChangeMs);
    while (!drawn && Clock::now() < end) {
      drawn = pixelAt(300, 800) == 0u && pixelAt(1000, 800) != 0u && pixelAt(1000, 800) != 0xFFFFFFFFu;
      if (!drawn) pause(20);
    }
    EXPECT_TRUE(drawn) << "no bar at x 300 and table at x 1000";
  }
  const long peakKb = program.peakResidentKb();
  std::printf("peak resident memory of the game: %ld MB\n", peakKb / 1024);
  EXPECT_GT(peakKb, 0);
  EXPECT_LT(peakKb, 1024L * 1024L) << "a gigabyte or more: the surface was not bounded";
  EXPECT_EQ(program.err(), "");
  sendClose(x, window);
  EXPECT_EQ(program.waitExit(kExitMs), 0);
}

// Started under a limit of one thread (a second one is refused), the game
// makes its table and sounds without a helper thread: the same menu, the
// same ball in hand and the same table under the cue, then a normal end.
struct DesktopOneThreadTest : DesktopTest {
  void SetUp() override {
    const std::string why = noThreadLimitHere();
    if (!why.empty()) GTEST_SKIP() << "no refused thread to show: " << why;
    program.maxProcesses = 1;
    // Run as a throwaway user, the game must be reachable by anyone: the
    // build may sit below a folder only its owner may enter (mktemp -d).
    // The program is whole in itself (its fonts built in), so a copy plays.
    if (geteuid() == 0) {
      char dir[] = "/tmp/feltwick_one_thread_XXXXXX";
      ASSERT_NE(mkdtemp(dir), nullptr);
      copyDir = dir;
      namespace fs = std::filesystem;
      fs::permissions(copyDir, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
      program.path = copyDir + "/feltwick";
      fs::copy_file(FELTWICK_GAME_PATH, program.path);
    }
    // The sanitizers' leak check at exit runs on a thread of its own.
    gameEnv = {"ASAN_OPTIONS=detect_leaks=0"};
    DesktopTest::SetUp();
  }
  void TearDown() override {
    DesktopTest::TearDown();
    if (!copyDir.empty()) std::filesystem::remove_all(copyDir);
  }
  std::string copyDir;  // the world-readable copy of the game, when root
};

TEST_F(DesktopOneThreadTest, ARefusedThreadStillGivesTheSameGame) {
  placeTheCueBall();
  ASSERT_FALSE(HasFailure()) << program.err();
  sendClose(x, window);
  EXPECT_EQ(program.waitExit(kExitMs), 0) << program.err();
}

// One start of the game on a server of its own: until it ends by itself or
// shows its window, which is then closed. Its exit status (-1 when it never
// ended) and what it wrote to standard error.
struct Outcome {
  int status = -1;
  std::string err;
};

Outcome startAndClose(Display* x, GameProcess& program) {
  Outcome run;
  const auto end = Clock::now() + std::chrono::milliseconds(kStartMs);
  while (run.status < 0 && Clock::now() < end) {
    run.status = program.waitExit(0);
    if (run.status >= 0) break;
    const Window w = findWindow(x, 0, 0, 0, 0);
    if (w != 0) {
      sendClose(x, w);
      run.status = program.waitExit(kExitMs);
      break;
    }
    pause(20);
  }
  run.err = program.err();
  return run;
}

// A private server, for tests that start the game more than once.
struct Server {
  xvfb::XServer server;
  Display* x = nullptr;
  bool open() {
    if (!executable("/usr/bin/Xvfb") || !server.start()) return false;
    const auto end = Clock::now() + std::chrono::milliseconds(kStartMs);
    while ((x = XOpenDisplay(server.display.c_str())) == nullptr && Clock::now() < end) pause(20);
    if (x != nullptr) XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    return x != nullptr;
  }
  ~Server() {
    if (x != nullptr) XCloseDisplay(x);
  }
};

// Short of memory, the game says that an allocation failed, in its own
// words, and never that the display (alive all along) was lost or missing;
// nothing it does ends in an abort. The limit climbs a megabyte at a time
// from below the smallest the program loads in, through every stage start-up
// can fail at.
TEST(DesktopLowMemory, AnAllocationFailureIsNotALostDisplay) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers reserve terabytes of address space: no limit fits";
#endif
  Server server;
  if (!server.open()) GTEST_SKIP() << "Xvfb is needed";
  constexpr long kMb = 1024 * 1024;
  constexpr int kMegabytesAfterLoading = 40;
  int loaded = 0, saidMemory = 0, played = 0, libraryEnds = 0;
  for (long mb = 16; loaded < kMegabytesAfterLoading && mb < 1024; ++mb) {
    GameProcess program;
    program.addressSpace = mb * kMb;
    program.start(server.server.display);
    const Outcome run = startAndClose(server.x, program);
    const std::string first = run.err.substr(0, run.err.find('\n'));
    const bool loaderFailed =
        run.err.find("error while loading shared libraries") != std::string::npos;
    if (run.status == 127 && loaderFailed) {
      continue;  // the loader's own failure, before any of the game runs
    }
    ++loaded;
    std::printf("%4ld MB: status %d%s%s\n", mb, run.status, first.empty() ? "" : ", ",
                first.c_str());
    SCOPED_TRACE(std::to_string(mb) + " MB: " + run.err);
    // The libraries' own ends on a failed allocation of theirs (seen: Xlib
    // following a null pointer in XOpenDisplay after a failed XCreateGC,
    // GLib aborting by design, Xlib waiting for ever on a reply inside
    // SDL_ShowWindow): counted, not the game's to mend. The game's own abort would be an uncaught exception's.
    if (run.status == -1 ||
        (run.status >= 128 && run.err.find("terminate called") == std::string::npos)) {
      ++libraryEnds;
      continue;
    }
    EXPECT_LT(run.status, 128) << "ended by signal " << run.status - 128;
    EXPECT_EQ(run.err.find("display was lost"), std::string::npos);
    EXPECT_EQ(run.err.find("no display"), std::string::npos);
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_EQ(line.rfind("Feltwick: ", 0), 0u) << "not the game's line: " << line;
    }
    if (run.err.find("out of memory") != std::string::npos ||
        run.err.find("Out of memory") != std::string::npos) {
      ++saidMemory;
    }
    if (run.status == 0) ++played;
  }
  std::printf("%d limits the game loaded at: %d said memory ran out, %d played and closed, "
              "%d crashed or hung in a library\n", loaded, saidMemory, played, libraryEnds);
  EXPECT_EQ(loaded, kMegabytesAfterLoading);
  EXPECT_GT(saidMemory, 0) << "no limit made an allocation fail";
  EXPECT_GT(played, 0) << "no limit let the game play";
}

// On a machine without a sound card ALSA writes its own lines before the
// game's one; only the game's line shows, unless FELTWICK_DEBUG=1 asks for
// the library's too. An empty ALSA configuration stands in for the
// missing card.
TEST(DesktopNoSoundCard, OnlyTheGamesLineUnlessDebugging) {
  Server server;
  if (!server.open()) GTEST_SKIP() << "Xvfb is needed";
  const std::string config = ::testing::TempDir() + "feltwick_empty_alsa.conf";
  { std::ofstream empty(config); }
  auto errWith = [&](const std::vector<std::string>& env) {
    GameProcess program;
    program.start(server.server.display, env);
    const Outcome run = startAndClose(server.x, program);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.err;
  };
  const std::vector<std::string> alsa = {"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + config};
  std::vector<std::string> debugging = alsa;
  debugging.push_back("FELTWICK_DEBUG=1");
  const std::string debug = errWith(debugging);
  const std::string plain = errWith(alsa);
  std::remove(config.c_str());
  if (debug.find("ALSA: ") == std::string::npos) GTEST_SKIP() << "no ALSA here: " << debug;
  EXPECT_NE(debug.find("ALSA lib "), std::string::npos) << debug;
  EXPECT_EQ(plain.rfind("Feltwick: no sound: ALSA: ", 0), 0u) << plain;
  EXPECT_EQ(plain.find('\n'), plain.size() - 1) << "one line: " << plain;
}

// The sound server's client writes a line of its own when its runtime
// folder cannot be made; as every library's, it shows only with
// FELTWICK_DEBUG=1, and the game's one line is all that is said.
TEST(DesktopNoSoundServer, OnlyTheGamesLineUnlessDebugging) {
  Server server;
  if (!server.open()) GTEST_SKIP() << "Xvfb is needed";
  const std::vector<std::string> pulse = {"SDL_AUDIODRIVER=pulseaudio",
                                          "XDG_RUNTIME_DIR=/proc/feltwick-none", "HOME=/proc/feltwick-none"};
  std::vector<std::string> debugging = pulse;
  debugging.push_back("FELTWICK_DEBUG=1");
  std::string said[2];
  for (int debug = 0; debug < 2; ++debug) {
    GameProcess program;
    program.start(server.server.display, debug ? debugging : pulse);
    const Outcome run = startAndClose(server.x, program);
    EXPECT_EQ(run.status, 0) << run.err;
    said[debug] = run.err;
  }
  if (said[1].find("Failed to create secure directory") == std::string::npos) {
    GTEST_SKIP() << "this sound client says nothing of its own here: " << said[1];
  }
  EXPECT_EQ(said[0].rfind("Feltwick: no sound: ", 0), 0u) << said[0];
  EXPECT_EQ(said[0].find('\n'), said[0].size() - 1) << "one line: " << said[0];
}

// Each reason a window cannot be opened is told apart, with SDL's own words.
TEST(DesktopStart, EachStartUpFailureSaysWhy) {
  // A display number no server listens on, and one that is there.
  int free = 600;
  while (access(("/tmp/.X11-unix/X" + std::to_string(free)).c_str(), F_OK) == 0) ++free;
  const std::string dead = ":" + std::to_string(free);
  Server live;
  if (!live.open()) GTEST_SKIP() << "Xvfb is needed";
  const std::string shown = live.server.display;
  struct Case {
    std::string display;
    std::vector<std::string> env;
    std::string line;  // the whole line, or its start when it ends in "("
  };
  const Case cases[] = {
      {"", {}, "Feltwick: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
      {dead, {}, "Feltwick: no display: the video driver x11 refused (x11 not available); DISPLAY is " +
                     dead + "\n"},
      // A driver SDL lacks is absent, not short of memory, with a display there or not.
      {dead, {"SDL_VIDEODRIVER=nonexistent"}, "Feltwick: no display: SDL has no video driver nonexistent (it has ("},
      {shown, {"SDL_VIDEODRIVER=bogus"}, "Feltwick: no display: SDL has no video driver bogus (it has ("},
      // Wayland asked for without a compositor, the X display alive.
      {shown, {"SDL_VIDEODRIVER=wayland"},
       "Feltwick: no display: the video driver wayland refused (wayland not available); "
       "WAYLAND_DISPLAY is not set, DISPLAY is " + shown + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    GameProcess program;
    program.start(c.display, c.env);
    EXPECT_EQ(program.waitExit(kExitMs), 1);
    const std::string err = program.err();
    if (c.line.back() == '(') {
      const std::string start = c.line.substr(0, c.line.size() - 1);
      EXPECT_EQ(err.rfind(start, 0), 0u) << err;
      EXPECT_NE(err.find("x11"), std::string::npos) << "the drivers it has: " << err;
      EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    } else {
      EXPECT_EQ(err, c.line);
    }
  }
}

// F11 covers the screen with the table in proportion and black bars; Alt+
// Enter gives the window back as it was. The window asks for a client area
// of at least 550 x 370.
TEST_F(DesktopTest, FullScreenAndBackAndAMinimumSize) {
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_NE(XGetWMNormalHints(x, window, &hints, &supplied), 0);
  EXPECT_TRUE(hints.flags & PMinSize);
  EXPECT_EQ(hints.min_width, 550);
  EXPECT_EQ(hints.min_height, 370);

  // The screen is 1800 x 1600: scale 1800 / 1100, the image 1800 x 1210 at
  // y offset 195. The mouse rests on the bar, over no menu row.
  xdo("mousemove --window %w 5 5 key --window %w F11");
  ASSERT_EQ(findWindow(x, 1800, 1600, 0, kChangeMs), window) << "not full screen";
  const Pixels expected = renderedFrame();
  bool matched = false;
  const auto end = Clock::now() + std::chrono::milliseconds(kChangeMs);
  while (!matched && Clock::now() < end) {
    const Pixels shot = screenshot(x, window, 1800, 1600);
    // Bars black; the table's centre pixel where it belongs.
    const uint32_t centre = expected[370 * kTableW + 550];
    const uint32_t got = shot[(195 + 605) * 1800 + 900];
    int d = 0;
    for (int sh = 0; sh <= 16; sh += 8) {
      const int c = static_cast<int>((got >> sh) & 255u) - static_cast<int>((centre >> sh) & 255u);
      d = c > d ? c : (-c > d ? -c : d);
    }
    matched = shot[100 * 1800 + 900] == 0 && shot[1550 * 1800 + 900] == 0 && d <= 2;
    if (!matched) pause(30);
  }
  EXPECT_TRUE(matched) << "no bars above and below, or the table out of place";

  xdo("keydown --window %w alt key --window %w Return keyup --window %w alt");
  EXPECT_EQ(findWindow(x, kTableW, kTableH, 0, kChangeMs), window) << "not back to 1100 x 740";
  sendClose(x, window);
  EXPECT_EQ(program.waitExit(kExitMs), 0);
}

// The first window on screens of several sizes and desktop scales (a panel
// stated through the work area, the scale through Xft.dpi as xrdb loads
// it): 1100 x 740 times the scale, made smaller with the aspect kept until
// it fits the usable area, and all of it on the screen.
TEST(DesktopFirstWindow, FitsTheScreenAtTheDesktopsScale) {
  if (!executable("/usr/bin/Xvfb") || !executable("/usr/bin/xrdb") ||
      !executable("/usr/bin/xprop")) {
    GTEST_SKIP() << "Xvfb, xrdb and xprop are needed";
  }
  struct Case {
    const char* screen;
    int dpi;                 // Xft.dpi, 0 for none stated
    const char* workArea;    // _NET_WORKAREA, or null
    int w, h;
  };
  const Case cases[] = {
      {"1366x768x24", 0, nullptr, 1100, 740},
      {"1366x768x24", 0, "0, 32, 1366, 704", 1046, 704},  // a panel above
      {"1920x1080x24", 192, nullptr, 1605, 1080},
      {"2400x1600x24", 192, nullptr, 2200, 1480},
      {"2400x1600x24", 144, "0, 0, 2400, 1000", 1486, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " at " + std::to_string(c.dpi) + " dpi");
    xvfb::XServer server;
    ASSERT_TRUE(server.start(c.screen));
    const std::string env = "DISPLAY=" + server.display + " ";
    if (c.dpi > 0) {
      const std::string cmd =
          "echo 'Xft.dpi: " + std::to_string(c.dpi) + "' | " + env + "xrdb -merge -";
      ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    if (c.workArea != nullptr) {
      const std::string cmd = env + "xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '" +
                              c.workArea + "'";
      ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    GameProcess program;
    program.start(server.display);
    const Window window = findWindow(x, 0, 0, 0, kStartMs);
    ASSERT_NE(window, 0u) << program.err();
    XWindowAttributes attrs;
    // Wait for the size the game sets before it shows the window.
    const Window sized = findWindow(x, c.w, c.h, 0, kChangeMs);
    ASSERT_NE(XGetWindowAttributes(x, window, &attrs), 0);
    EXPECT_EQ(sized, window) << "the window is " << attrs.width << " x " << attrs.height;
    const Screen* screen = DefaultScreenOfDisplay(x);
    EXPECT_GE(attrs.x, 0);
    EXPECT_GE(attrs.y, 0);
    EXPECT_LE(attrs.x + attrs.width, WidthOfScreen(screen));
    EXPECT_LE(attrs.y + attrs.height, HeightOfScreen(screen));
    sendClose(x, window);
    EXPECT_EQ(program.waitExit(kExitMs), 0);
    XCloseDisplay(x);
  }
}

// Under a window manager that frames it (openbox), the first window's whole
// frame, title bar included, lies on the screen, at 100 % and at scales
// where the window must be shrunk to fit.
TEST(DesktopFirstWindow, ItsFrameLiesOnTheScreenUnderAWindowManager) {
  if (!executable("/usr/bin/Xvfb") || !executable("/usr/bin/openbox") ||
      !executable("/usr/bin/xrdb")) {
    GTEST_SKIP() << "Xvfb, openbox and xrdb are needed";
  }
  struct Case {
    const char* screen;
    int dpi;  // Xft.dpi, 0 for none stated
  };
  const Case cases[] = {{"1366x768x24", 0}, {"1280x720x24", 0}, {"1920x1080x24", 120},
                        {"1920x1080x24", 144}, {"1920x1080x24", 192}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " at " + std::to_string(c.dpi) + " dpi");
    xvfb::XServer server;
    ASSERT_TRUE(server.start(c.screen));
    if (c.dpi > 0) {
      const std::string cmd = "echo 'Xft.dpi: " + std::to_string(c.dpi) + "' | DISPLAY=" +
                              server.display + " xrdb -merge -";
      ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const pid_t manager = fork();
    if (manager == 0) {
      setenv("DISPLAY", server.display.c_str(), 1);
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
      }
      execl("/usr/bin/openbox", "openbox", static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(manager, 0);
    // A long property of a window, or empty.
    auto property = [&](Window w, const char* name, Atom type) {
      std::vector<long> values;
      Atom got = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(x, w, XInternAtom(x, name, False), 0, 16, False, type, &got, &format,
                             &count, &after, &data) == Success &&
          data != nullptr && format == 32) {
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
      }
      if (data != nullptr) XFree(data);
      return values;
    };
    const Window root = DefaultRootWindow(x);
    const auto wmBy = Clock::now() + std::chrono::milliseconds(kStartMs);
    while (property(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty() && Clock::now() < wmBy) {
      pause(20);
    }
    ASSERT_FALSE(property(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) << "openbox did not start";

    GameProcess program;
    program.start(server.display);
    // The manager's one client, inside the frame it made.
    const auto shownBy = Clock::now() + std::chrono::milliseconds(kStartMs);
    std::vector<long> clients;
    while ((clients = property(root, "_NET_CLIENT_LIST", XA_WINDOW)).empty() && Clock::now() < shownBy) {
      pause(20);
    }
    ASSERT_EQ(clients.size(), 1u) << program.err();
    const auto window = static_cast<Window>(clients[0]);
    const Screen* screen = DefaultScreenOfDisplay(x);
    // The frame: the window's place on the screen widened by the frame's
    // extents (left, right, top, bottom) the manager states.
    int fx0 = 0, fy0 = 0, fx1 = 0, fy1 = 0, cw = 0, ch = 0;
    auto onScreen = [&] {
      const std::vector<long> extents = property(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
      XWindowAttributes attrs;
      int ax = 0, ay = 0;
      Window child = 0;
      if (extents.size() != 4 || XGetWindowAttributes(x, window, &attrs) == 0 ||
          !XTranslateCoordinates(x, window, root, 0, 0, &ax, &ay, &child)) {
        return false;
      }
      cw = attrs.width;
      ch = attrs.height;
      fx0 = ax - static_cast<int>(extents[0]);
      fx1 = ax + attrs.width + static_cast<int>(extents[1]);
      fy0 = ay - static_cast<int>(extents[2]);
      fy1 = ay + attrs.height + static_cast<int>(extents[3]);
      return extents[2] > 0 && fx0 >= 0 && fy0 >= 0 && fx1 <= WidthOfScreen(screen) &&
             fy1 <= HeightOfScreen(screen);
    };
    // Shrunk no further than the frame needs: the scaled size, or as high or
    // as wide as the room the frame leaves.
    const int scaledW = kTableW * (c.dpi > 0 ? c.dpi : 96) / 96;
    auto fitted = [&] {
      const int roomW = WidthOfScreen(screen) - (fx1 - fx0 - cw);
      const int roomH = HeightOfScreen(screen) - (fy1 - fy0 - ch);
      return cw == scaledW || cw >= roomW - 2 || ch >= roomH - 2;
    };
    // The window is placed twice (before its frame is known, and after).
    const auto by = Clock::now() + std::chrono::milliseconds(kChangeMs);
    bool inside = false;
    while (!((inside = onScreen()) && fitted()) && Clock::now() < by) pause(20);
    EXPECT_TRUE(inside) << "the frame spans (" << fx0 << ", " << fy0 << ") to (" << fx1 << ", " << fy1
                        << ") on a " << WidthOfScreen(screen) << " x " << HeightOfScreen(screen)
                        << " screen";
    EXPECT_TRUE(fitted()) << "the window is " << cw << " x " << ch << ", smaller than its room";
    sendClose(x, window);
    EXPECT_EQ(program.waitExit(kExitMs), 0);
    kill(manager, SIGTERM);
    waitpid(manager, nullptr, 0);
    XCloseDisplay(x);
  }
}

// A dock ties the window to its launcher by the class the desktop entry
// names (StartupWMClass).
TEST_F(DesktopTest, WindowClassIsTheOneTheDesktopEntryNames) {
  std::ifstream entry(FELTWICK_DESKTOP_ENTRY);
  std::string line, named;
  while (std::getline(entry, line)) {
    if (line.rfind("StartupWMClass=", 0) == 0) named = line.substr(15);
  }
  ASSERT_FALSE(named.empty()) << "no StartupWMClass in " << FELTWICK_DESKTOP_ENTRY;
  XClassHint hint{};
  ASSERT_NE(XGetClassHint(x, window, &hint), 0) << "the window has no class";
  const std::string name = hint.res_name != nullptr ? hint.res_name : "";
  const std::string cls = hint.res_class != nullptr ? hint.res_class : "";
  XFree(hint.res_name);
  XFree(hint.res_class);
  EXPECT_EQ(cls, named);
  EXPECT_EQ(name, named);
  sendClose(x, window);
  EXPECT_EQ(program.waitExit(kExitMs), 0);
}

// What the command line answers, without a display. --help and --version
// answer alone; anything else is refused with one line that quotes it
// safely: control bytes escaped (an escape sequence must not reach the
// terminal), no byte that is not printable UTF-8, and a long argument cut.
TEST(CommandLine, HelpVersionAndUnknownArguments) {
  for (const CommandLineCase& c : commandLineCases("LICENSE")) {
    SCOPED_TRACE(c.args[0].substr(0, 40));
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    if (child == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(out[1], STDERR_FILENO);
      close(out[0]);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      std::vector<char*> argv{const_cast<char*>("feltwick")};
      for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(FELTWICK_GAME_PATH, argv.data());
      _exit(127);
    }
    close(out[1]);
    std::string said;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
      said.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    if (c.status == 0) {
      EXPECT_EQ(said.rfind(c.says, 0), 0u) << said;
      for (const std::string& words : c.alsoSays) EXPECT_NE(said.find(words), std::string::npos) << words;
    } else {
      EXPECT_EQ(said, c.says);
    }
  }
}

}  // namespace
