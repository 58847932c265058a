// A backend reaching into the renderer.
#include "platform/platform.h"
#include "render/render.h"
