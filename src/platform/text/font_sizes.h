// The game's five fonts by index, as every text path sizes them: the em
// height in pixels and the weight (400 normal, 600 semibold, 700 bold).
// This is the one place the type is chosen.
#pragma once

constexpr int kFontCount = 5;

struct FontSize {
  int emPx;
  int weight;
};

constexpr FontSize kFontSizes[kFontCount] = {
    {14, 400},  // 0: small text
    {19, 600},  // 1: body text
    {32, 700},  // 2: panel headings
    {70, 700},  // 3: the title
    {44, 700},  // 4: frame scores
};
