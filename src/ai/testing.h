// Entry points of the computer that only the tests and the benchmarks use.
#pragma once

#include "ai/computer.h"

// The same search as searchRandomShots, stepping every candidate with the
// reference step stepPhysicsReference to rest or 9600 steps. It makes the same decisions and
// leaves r in the same state; kept as the reference for tests and the
// benchmark. Writes lookahead and r.
ShotPlan searchRandomShotsPlain(const Game& g, Game& lookahead, Rng& r);
