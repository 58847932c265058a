// Physics on the ground floor: allowed.
int stateFixture();
int fixtureStep();

int fixtureStep() { return stateFixture() + 1; }
