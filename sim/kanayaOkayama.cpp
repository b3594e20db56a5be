#include "sim/kanayaOkayama.h"
#include <cmath>

double KanayaOkayamaRangeNm(double a, double z, double rho, double e) {
  return 0.0276 * a * std::pow(e, 1.67) / (std::pow(z, 0.89) * rho) * 1000.0;
}
