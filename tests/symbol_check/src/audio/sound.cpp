// Audio reading the live game instead of the record handed in: the check
// must name it.
extern int game;
int audioFixture();

int audioFixture() { return game; }
