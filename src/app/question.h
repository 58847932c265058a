// The Yes/No question the game asks in its own window when the platform has
// no box of its own, and the key state that keeps it modal.
//
// While the question is open the input calls of app/input.h go to it alone:
// nothing the player does then reaches the game, during or after it. A key
// that was down when it opened counts as held, not as a new press, until it
// is released, so holding the key that asked never answers or asks again.
#pragma once

#include "app/input.h"

constexpr int kKeyCount = static_cast<int>(Key::Y) + 1;

struct QuestionBox {
  bool open;               // the question is on screen
  const char* title;       // caption, and the text asked
  const char* text;
  int answer;              // -1 while open, 0 No, 1 Yes
  int hover;               // QuestionButton under the mouse
  int pressed;             // QuestionButton the left button went down on
  bool down[kKeyCount];    // every key as the input calls left it (Other not kept)
  bool held[kKeyCount];    // down when the last question opened, not released since
};

extern QuestionBox questionBox;

// Asks in the game window and returns once answered: true on Yes. The last
// frame stays behind the panel; events are pumped, the panel redrawn and
// presented and the loop paced through the platform seam. A close request
// answers No (the main loop then ends). Afterwards the next frame is
// rendered and presented whatever changed.
bool askInWindow(const char* title, const char* text);

// The input calls while the question is open (from app/input.cpp).
void questionKeyDown(Key key, bool firstPress);
void questionMouseMove(int x, int y);
void questionButtonDown(int x, int y);
void questionButtonUp(int x, int y);
