// Entry points of physics that only the tests and the benchmarks use.
#pragma once

#include "physics/physics.h"

// The step as the rules are written: every ball moved, every ball tested
// against the pockets and cushions, every pair of balls on the table checked,
// in that order. stepPhysics must give exactly its results, field for field;
// it is kept as the reference the tests compare against.
void stepPhysicsReference(Game& g);

// One stepPhysics on g with a cleared memory (every ball worked), for tests
// that look at a single step.
inline void stepPhysicsFresh(Game& g) {
  StepMemory s{};
  stepPhysics(g, s);
}
