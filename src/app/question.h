// The Yes/No question the game asks in its own window when the platform has
// no box of its own, and the key state that keeps it modal.
//
// The question is a state of the one main loop, not a loop of its own, so
// a backend that may not block (the web page's animation frames) runs it
// like any other: while it is open each iteration shows it and the game
// stands still, and the input calls of app/input.h go to it alone: nothing
// the player does then reaches the game, during or after it. A key that
// was down when it opened counts as held, not as a new press, until it is
// released, so holding the key that asked never answers or asks again.
#pragma once

#include <cstdint>

#include "app/input.h"
#include "state/table.h"

constexpr int kKeyCount = static_cast<int>(Key::Down) + 1;

// What a Yes does.
enum class QuestionAction { LeaveFrame, Concede };

struct QuestionBox {
  bool open;               // the question is on screen
  const char* title;       // caption, and the text asked
  const char* text;
  QuestionAction onYes;
  int answer;              // -1 while open, 0 No, 1 Yes
  int hover;               // QuestionButton under the mouse
  int pressed;             // QuestionButton the left button went down on
  int drawnHover;          // the panel as last drawn; -1 before the first
  int drawnPressed;
  bool down[kKeyCount];    // every key as the input calls left it (Other not kept)
  bool held[kKeyCount];    // down when the last question opened, not released since
  // The frame the question was asked over, kept to draw the panel on and
  // to put back afterwards.
  uint32_t frameUnder[kTableW * kTableH];
};

// One input call of app/input.h as a value, so that one function hands it
// to the question or the game.
struct InputEvent {
  enum class Kind {
    KeyDown, KeyUp, MouseMove, LeftDown, LeftUp, PointerPlaced, RightDown, Wheel,
    Tap, TouchMove, Nudge, PowerSet, PowerRelease,  // fingers
  };
  Kind kind;
  Key key;          // KeyDown, KeyUp
  bool firstPress;  // KeyDown: not an auto-repeat, nor a key held since a question opened
  int x, y;         // the pointer's client coordinates; Wheel: x the notches; Nudge: x the
                    // steps; PowerSet: x the place
  int dx, dy;       // TouchMove: the travel, hundredths of a CSS px; Tap: dx the slop, client px
};

// Opens the question over the frame last rendered; the iterations from
// now on show it until it is answered.
void openQuestion(const char* title, const char* text, QuestionAction onYes);

// The main loop's iteration while the question is open, after the events:
// a close request answers No (the loop then ends). Unanswered, the panel is
// drawn over the frame when its look changed, and presented. Answered, the
// frame under it is put back, the question closes and a Yes does its
// action; the next iteration renders and presents whatever changed.
void runQuestion();

// The action of a Yes, asked in the game's box or the platform's.
void doQuestionAction(QuestionAction action);

// An input call while the question is open (app/input.cpp routes them).
void questionInput(const InputEvent& e);
