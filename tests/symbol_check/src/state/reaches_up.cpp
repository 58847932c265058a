// The ground floor calling into render: the check must name it.
void drawFixturePanel();
int stateFixture();

int stateFixture() {
  drawFixturePanel();
  return 1;
}
