// The announcements: the changes of the game in words, for a screen reader.
#include "app/announce.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/game.h"

namespace {

// Indexed by View::guideMode; sayToggles checks for 0 to 2 before it reads here.
constexpr const char* kGuideWords[3] = {"off", "line", "full"};

// Sentences appended one after another, cut at the buffer's end.
struct Words {
  // The caller's buffer of size bytes; used counts the characters written, without the terminator,
  // and stays at most size - 1.
  char* out;
  int size;
  int used;
};

// Puts a space before every sentence but the first. vsnprintf returns the length the whole text
// would have had, so used is clamped after a cut: with size 10 and used 6, the space makes 7, a
// 5-character sentence would give 12, and used becomes 9, where the terminator goes.
void say(Words& w, const char* format, ...) {
  if (w.used >= w.size - 1) return;
  if (w.used > 0) w.out[w.used++] = ' ';
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(w.out + w.used, static_cast<size_t>(w.size - w.used), format, args);
  va_end(args);
  if (n > 0) w.used = w.used + n < w.size - 1 ? w.used + n : w.size - 1;
  w.out[w.used] = '\0';
}

bool sameOn(const BallsOn& a, const BallsOn& b) { return a.first == b.first && a.count == b.count; }

// Counts both states as one turn, so going from BallInHand to Aiming does not by itself repeat the
// turn sentence.
bool toPlay(GameState s) { return s == BallInHand || s == Aiming; }

// "red", "any colour", "the pink".
void sayTurn(Words& w, const Game& g) {
  const char* on = ballOnWords(g.redsLeft, g.colourOn, g.colourIndex);
  const bool any = std::strcmp(on, "colour") == 0;
  say(w, "%s to play%s, ball on %s%s.", playerDisplayName(g, g.currentPlayer).text,
      g.state == BallInHand ? " from hand" : "", any ? "any " : (std::strcmp(on, "red") == 0 ? "" : "the "),
      on);
}

void sayScore(Words& w, const Game& g, const char* what, const int32_t* points) {
  // A practice table has one player: "No opponent 0" would be noise.
  if (isPractice(g)) {
    say(w, "%s: %s %d.", what, playerDisplayName(g, 0).text, static_cast<int>(points[0]));
    return;
  }
  say(w, "%s: %s %d, %s %d.", what, playerDisplayName(g, 0).text, static_cast<int>(points[0]),
      playerDisplayName(g, 1).text, static_cast<int>(points[1]));
}

// The message line as a sentence, a foul's with the balls of its shot.
void sayMessage(Words& w, const Game& g, bool ofTheShot) {
  char balls[64] = "";
  if (ofTheShot && g.messageIsFoul && std::strncmp(g.message, "FOUL", 4) == 0) {
    shotBallsInWords(g.shot, balls, sizeof balls);
  }
  // With balls empty the shorter format is chosen and the extra argument is ignored.
  say(w, balls[0] != '\0' ? "%s (%s)." : "%s.", g.message, balls);
}

void sayToggles(Words& w, const View& v, const Told& told) {
  if (v.helpVisible != told.helpVisible) {
    say(w, v.helpVisible ? "Help shown. H or Esc closes it." : "Help closed.");
  }
  if (v.guideMode != told.guideMode && v.guideMode >= 0 && v.guideMode < 3) {
    say(w, "Guide %s.", kGuideWords[v.guideMode]);
  }
  if (v.soundEnabled != told.soundEnabled) say(w, "Sound %s.", v.soundEnabled ? "on" : "off");
  if (v.ballLabels != told.ballLabels) say(w, "Ball values %s.", v.ballLabels ? "on" : "off");
  if (v.powerSteps != told.powerSteps) {
    if (v.powerSteps > 0) {
      say(w, "Power %d percent.", v.powerSteps * 100 / kPowerSteps);
    } else {
      say(w, "Power not set.");
    }
  }
}

void noteToggles(const View& v, Told& told) {
  told.helpVisible = v.helpVisible;
  told.guideMode = v.guideMode;
  told.soundEnabled = v.soundEnabled;
  told.ballLabels = v.ballLabels;
  told.powerSteps = v.powerSteps;
}

}  // namespace

// Compares the game with told, writes only what is news into out, then updates told; out stays
// empty when nothing changed. size must be at least 1. The menu, an open question and rolling
// balls return early without noting the switches, so a switch changed meanwhile is told by the
// first later call that reaches sayToggles.
void announceChanges(const Game& g, const View& v, const QuestionBox& q, Told& told, char* out,
                     int size) {
  Words w = {out, size, 0};
  out[0] = '\0';
  if (!told.valid) {
    // Every switch starts as told: only a change of one is news.
    noteToggles(v, told);
    // Idle is not a state to play in, so the first turn counts as new.
    told.state = Idle;
    told.player = -1;
  }
  if (!v.inGame) {
    if (!told.valid || told.inGame) {
      say(w, "Main menu. 1, 2 or 3: play the computer, easy, medium or hard. 4: two players. "
             "5: a practice table. Esc: quit.");
    }
    told.valid = true;
    told.inGame = false;
    told.questionOpen = false;
    return;
  }
  // The question is read once, when it opens. The rest of told is kept, so closing it does not
  // repeat the message or the turn.
  if (q.open) {
    if (!told.questionOpen) say(w, "%s Y or Enter: yes. N or Esc: no.", q.text);
    told.questionOpen = true;
    told.valid = true;
    return;
  }
  told.questionOpen = false;
  if (g.state == Rolling) {
    told.valid = true;
    told.inGame = true;
    // Noting Rolling makes the turn be said again after every shot, even for the same player and
    // ball on. told.shot is left alone, so the finished shot still differs from it.
    told.state = Rolling;
    return;
  }
  const bool newMatchScreen = !told.inGame;
  // Compares raw bytes, padding included, which is why told.shot is filled with memcpy below. A
  // new shot is told even when its message repeats the last one.
  const bool outcome = g.shot.elapsed > 0.0f && std::memcmp(&g.shot, &told.shot, sizeof g.shot) != 0;
  if (outcome) {
    sayMessage(w, g, true);
    sayScore(w, g, "Score", g.score);
  } else if (newMatchScreen || std::strcmp(g.message, told.message) != 0) {
    if (g.message[0] != '\0') sayMessage(w, g, false);
  }
  if (g.state == FrameOver && (told.state != FrameOver || newMatchScreen)) {
    // After an outcome the score has already been said.
    if (!outcome) sayScore(w, g, "Score", g.score);
    if (!isPractice(g)) sayScore(w, g, "Frames won", g.framesWon);
    say(w, "Enter: next frame. M: main menu.");
  }
  const BallsOn on = ballsOn(g.redsLeft, g.colourOn, g.colourIndex);
  if (toPlay(g.state) &&
      (newMatchScreen || !toPlay(told.state) || told.player != g.currentPlayer || !sameOn(on, told.on))) {
    sayTurn(w, g);
  }
  sayToggles(w, v, told);
  noteToggles(v, told);
  told.valid = true;
  told.inGame = true;
  told.state = g.state;
  told.player = g.currentPlayer;
  told.on = on;
  std::memcpy(&told.shot, &g.shot, sizeof told.shot);
  std::memcpy(told.message, g.message, sizeof told.message);
}

void noteAnnouncement() {
  Announcer& a = app.announcer;
  char text[kAnnouncementSize];
  announceChanges(game, app.view, app.question, a.told, text, sizeof text);
  if (text[0] == '\0') return;
  std::memcpy(a.text, text, sizeof a.text);
  // Rises even when the text equals the previous one, so a repeated announcement still shows as
  // new.
  ++a.count;
}
