// The game's entry points for a backend: the program's body, and the
// platform-neutral input a backend turns its window events into. The input
// calls only change game and app; nothing is drawn here. Together with
// platform/platform.h this is all a backend sees of the game, so it
// includes nothing else.
#pragma once

// Start-up, the main loop and shut-down over the platform seam; returns the
// process exit status (0, or 1 when no window can be opened).
int runGame();

enum class Key {
  Other,
  Num1, Num2, Num3, Num4,
  Escape, Enter, Space,
  A, C, H, M, S, X,
  N, Y,  // answer a question box drawn by the game
};

// firstPress is false for an auto-repeat of a held key.
void onKeyDown(Key key, bool firstPress);
void onKeyUp(Key key);
// Client-area coordinates, as the window reports them (signed 16-bit).
void onMouseMove(int x, int y);
void onLeftButtonDown(int x, int y);
void onLeftButtonUp(int x, int y);
void onRightButtonDown();
void onFocusLost();
// The window's close button: the loop ends after this iteration.
void onCloseRequested();
// The window was uncovered: show the last frame again without rendering.
void onExposed();
