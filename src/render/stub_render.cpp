// Placeholder until the renderer lands.
#include "render/render.h"
void paintTableBackground() {}
void renderFrame() {}
