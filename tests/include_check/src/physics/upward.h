// Physics reaching up into the application.
#pragma once

#include "state/state.h"
#include "app/game.h"
