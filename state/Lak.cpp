#include "state/Lak.h"

int _Lak::Indice2Lak(int i) const {
  if (i <= 10) return i;
  if (i <= 18) return 5 * i - 40;
  if (i <= 23) return 10 * i - 130;
  if (i <= 43) return 20 * i - 360;
  if (i <= 53) return 50 * i - 1650;
  if (i <= 93) return 100 * i - 4300;
  if (i <= 103) return 500 * i - 41500;
  if (i <= 113) return 1000 * i - 93000;
  return 0;  // beyond the scale
}
