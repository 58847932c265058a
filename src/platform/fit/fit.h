// fit: the size of a game window's first client area, shared by the
// desktop backends: the table's size times the desktop's scale, made
// smaller in proportion until it fits the room the screen leaves.
#pragma once

// Sets w x h to baseW x baseH times scale (rounded), made smaller with the
// aspect kept until it fits within roomW x roomH; a room of no size leaves
// the scaled size.
inline void fitClientArea(int baseW, int baseH, float scale, int roomW, int roomH, int* w, int* h) {
  *w = static_cast<int>(static_cast<float>(baseW) * scale + 0.5f);
  *h = static_cast<int>(static_cast<float>(baseH) * scale + 0.5f);
  if (roomW <= 0 || roomH <= 0) return;
  if (*w > roomW) {
    *w = roomW;
    *h = roomW * baseH / baseW;
  }
  if (*h > roomH) {
    *h = roomH;
    *w = roomH * baseW / baseH;
  }
}
