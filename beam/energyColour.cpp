#include "beam/energyColour.h"

namespace {
ColoreRGB InSingola(double r, double g, double b) {
  return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
}

// White down to violet; also where no band holds (not a number).
ColoreRGB BandaAlta(double r) { return InSingola(4 * r - 3, (r - 0.9) / 0.1, 1); }
}  // namespace

// Bands of one tenth of the beam energy, white at the top to dark red. Below
// 0.9 the constants are single precision; the arithmetic is double throughout.
ColoreRGB ColoreDaRapporto(double r) {
  if (r >= 0.9) return BandaAlta(r);
  if (r >= 0.8 && r < 0.9) return InSingola((1.05f - r) * 4.0f, 0, 1);
  if (r >= 0.7 && r < 0.8) return InSingola((r - 0.7f) / 0.1f, 0, 1);
  if (r >= 0.6 && r < 0.7) return InSingola(0, (0.7f - r) / 0.1f, 1);
  if (r >= 0.5 && r < 0.6) return InSingola(0, 1, (r - 0.5f) / 0.1f);
  if (r >= 0.4 && r < 0.5) return InSingola((0.5f - r) / 0.1f, 1, 0);
  if (r >= 0.3 && r < 0.4) return InSingola(1, (r - 0.2f) / 0.2f, 0);
  if (r >= 0.2 && r < 0.3) return InSingola(1, (r - 0.2f) / 0.2f, 0);
  if (r >= 0.1 && r < 0.2) return InSingola(r / 0.2f, 0, 0);
  if (r < 0.1) return InSingola(0.5, 0, 0);
  return BandaAlta(r);
}
