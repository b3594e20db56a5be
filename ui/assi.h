#pragma once
#include <wx/string.h>

#include <vector>

// Tick marks of a plot axis: round values (1, 2 or 5 times a power of ten
// apart) inside [lo, hi], about `circa` of them; none for an empty or
// non-finite range.
struct TaccheAsse {
  std::vector<double> valori;
  double passo = 0;
};
TaccheAsse Tacche(double lo, double hi, int circa);

// A tick value with as many decimals as its step needs ("0.25", "1500",
// "2e+04" for large ones); never "-0".
wxString EtichettaTacca(double valore, double passo);
