// A live record defined below app/: the check must name it.
extern int rng;
int rng = 0;
