// Loaded ahead of the font library into the game by the desktop test: every
// font fails to open, as it would if the library could not read them.
#include <SDL.h>
#include <SDL_ttf.h>

extern "C" TTF_Font* TTF_OpenFontDPIRW(SDL_RWops* src, int freesrc, int, unsigned int, unsigned int) {
  if (freesrc != 0 && src != nullptr) SDL_RWclose(src);
  SDL_SetError("the test withheld the fonts");
  return nullptr;
}
