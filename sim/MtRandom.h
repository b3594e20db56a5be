#pragma once
#include <cstdint>
#include "sim/mtrand.h"

// u / 4294967295.0 to the last bit, without the division. For u >= 2^23,
// u * 2^63 / (2^32 - 1) = u * 2^31 + u / 2 + (a positive part below 1/2):
// its integer part is (u << 31) | (u >> 1), and setting the lowest bit
// rounds it to odd. That integer has at least two bits more than a double
// holds, so converting it rounds as the exact quotient would, and scaling by
// 2^-63 is exact. Smaller u (one draw in 512) divide. Checked against the
// division for all 2^32 values of u.
inline double FrazioneDelMassimo(uint32_t u) {
  if (u < (1u << 23)) return u / 4294967295.0;
  const int64_t arrotondato = (static_cast<int64_t>(u) << 31) | (u >> 1) | 1;
  return static_cast<double>(arrotondato) * 0x1p-63;
}

// The program's random source: uniform doubles on a closed interval.
class _MtRandom {
public:
  MTRand_int32 generatore;
  uint32_t maxIntero;
  uint32_t ultimoIntero;

  _MtRandom();
  // Draws from a private sequence held in `proprio` instead of the shared one.
  explicit _MtRandom(StatoMt& proprio);
  void InitRandom();  // seeds from the clock
  double GeneraDoubleCasuale(double min, double max) {
    ultimoIntero = generatore();
    return min + FrazioneDelMassimo(ultimoIntero) * (max - min);
  }
};
