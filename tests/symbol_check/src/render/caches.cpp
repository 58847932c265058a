// Mutable data below app/ in each form the compiler gives it: the check
// must name every one.
extern int fixtureFrames;
int fixtureFrames;  // a global, zero

namespace {
int fixtureClock = 7;  // the file's own, set
}

inline int& fixtureLanes() {
  static int lanes = 0;  // an inline function's own (a unique global)
  return lanes;
}

int fixtureCaches(int k);

int fixtureCaches(int k) {
  static int calls;  // the function's own
  fixtureLanes() += k;
  fixtureClock += k;
  return ++calls + fixtureClock + fixtureLanes() + fixtureFrames;
}
