#pragma once

struct ColoreRGB {
  float r, g, b;
};

// Colour of the energy scale for the fraction of beam energy left.
ColoreRGB ColoreDaRapporto(double rapporto);
