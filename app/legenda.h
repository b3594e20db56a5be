#pragma once
// Layout of the beam-energy legend picture and the colour of its scale bar,
// shared by the tool that draws the picture and the test that checks it.
#include <algorithm>
#include <cmath>

#include "beam/energyColour.h"

namespace legenda {

// The legend window shows the picture at (50, 40) in a 400 x 600 panel.
constexpr int larghezza = 340, altezza = 550;
constexpr int barraX = 30, barraY = 58, barraL = 56, barraH = 400;  // 40 px per tenth

struct Pixel {
  unsigned char r, g, b;
};

inline unsigned char Canale(float c) {
  return static_cast<unsigned char>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

// Row y of the bar (0 at the top) shows the fraction at the row's centre.
inline Pixel ColoreRigaBarra(int y) {
  const ColoreRGB c = ColoreDaRapporto(1.0 - (y + 0.5) / barraH);
  return {Canale(c.r), Canale(c.g), Canale(c.b)};
}

}  // namespace legenda
