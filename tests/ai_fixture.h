// Shared set-up for the computer opponent's tests: records of their own,
// never the live ones: an empty table on which each test puts the balls it
// needs, the computer's turn and a generator at its seed.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "ai/computer.h"
#include "physics/physics.h"
#include "state/state.h"
#include "test_support.h"
#include "state/float_math.h"

struct AiTest : ::testing::Test {
  Game game;
  ComputerTurn computer;
  Rng rng;
  void SetUp() override {
    game = Game{};
    computer = ComputerTurn{};
    computer.computerPhase = Think;
    rng = Rng{kRngSeed};
    game.redsLeft = 15;
    game.winner = -1;
    game.state = Aiming;
    game.currentPlayer = 1;
    game.playerLevel[1] = 2;
  }
  void put(int id, float x, float y) { test_support::put(game, id, x, y); }
  // Rules with only the given colour on (all reds gone).
  void colourOnly(int id) {
    game.redsLeft = 0;
    game.colourOn = 0;
    game.colourIndex = id - kFirstColour;
  }
  // A red at the centre of a tight ring of the six colours: nothing reaches
  // it without touching a colour first.
  void snookeredRed(float cx, float cy) {
    put(1, cx, cy);
    for (int k = 0; k < 6; ++k) {
      float a = 6.2831853f * static_cast<float>(k) / 6.0f;
      put(kFirstColour + k, cx + 14.2f * gameCos(a), cy + 14.2f * gameSin(a));
    }
  }
};
