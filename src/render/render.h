// render: raster primitives, the table background, the table scene, the HUD
// and screens.
#pragma once

// Paints the empty table once, at start-up.
void paintTableBackground();
// Draws the whole frame into backBuffer.
void renderFrame();
