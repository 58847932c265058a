// The renderer reading physics.
#include "physics/physics.h"
