// Physics on the ground floor, with a table of names that is read-only once
// relocated: allowed.
int stateFixture();
int fixtureStep();
extern const char* const kFixtureNames[2];

const char* const kFixtureNames[2] = {"red", "black"};

int fixtureStep() { return stateFixture() + kFixtureNames[1][0]; }
