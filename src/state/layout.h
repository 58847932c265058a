// state: the screen places that drawing and input must agree on: the main
// menu's rows and the spin widget. Includes nothing of the game.
#pragma once

// Main-menu rows: one column, five rows of 48 px every 60 px.
constexpr int kMenuLeft = 360;
constexpr int kMenuRight = 739;  // last column inside a row
constexpr int kMenuFirstTop = 292;
constexpr int kMenuRowHeight = 48;
constexpr int kMenuRowPitch = 60;
constexpr int kMenuRows = 5;

// The spin widget: a ball drawn at its centre, dragged from there.
constexpr int kSpinWidgetX = 1000;          // centre, px
constexpr int kSpinWidgetY = 690;
constexpr float kSpinWidgetRadius = 26.0f;  // px, the ball drawn; px per unit of spin
constexpr int kSpinGrabSq = 1156;           // a press within radius 34 grabs the dot
constexpr float kSpinLimit = 0.95f;         // spin offset stays within this radius
