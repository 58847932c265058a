// Render calling physics, sideways: the check must name it.
int fixtureStep();
void drawFixturePanel();
int renderFixture();

void drawFixturePanel() {}
int renderFixture() { return fixtureStep(); }
