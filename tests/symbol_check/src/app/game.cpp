// The top: it defines the live record and may use every layer.
extern int game;
int game = 0;
void drawFixturePanel();
int fixtureStep();
int appFixture();

int appFixture() {
  drawFixturePanel();
  return game + fixtureStep();
}
