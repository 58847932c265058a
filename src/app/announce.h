// What a player who cannot see the table is told: each change of the game
// once, in words, as a page's live region reads it out. Whose turn it is
// and the ball on, each shot's outcome with its points and the score after
// it, the end of the frame and its result, a question with its answers, and
// the switches the player flips; nothing while a shot runs but its outcome.
#pragma once

#include <cstdint>

#include "app/question.h"
#include "state/state.h"

constexpr int kAnnouncementSize = 640;  // bytes, terminator included

// What was last told, so that only what changed since is told, and no
// state twice.
struct Told {
  bool valid;                  // anything told since the start
  bool inGame;
  bool questionOpen;
  bool helpVisible;
  GameState state;
  int32_t player;              // the player to play
  BallsOn on;                  // the balls on
  ShotRecord shot;             // the last shot whose outcome was told
  char message[kMessageSize];  // the message line as last told
  int32_t guideMode;
  int32_t soundEnabled;
  int32_t powerSteps;
  int32_t ballLabels;
};

// Writes into out (size bytes, at least 1) what differs between told and
// the game g, view v and question q, and brings told up to date; out is
// empty when there is nothing new. While the balls roll nothing is told:
// what changes meanwhile is told with the outcome.
void announceChanges(const Game& g, const View& v, const QuestionBox& q, Told& told, char* out,
                     int size);

// What the live game has told, a part of App.
struct Announcer {
  Told told;
  char text[kAnnouncementSize];  // the latest announcement, "" before the first
  int32_t count;                 // announcements made since start-up
};

// The live announcer (app.announcer over game, app.view and app.question),
// run once per main-loop iteration: a new announcement replaces the last
// and moves the count on.
void noteAnnouncement();
