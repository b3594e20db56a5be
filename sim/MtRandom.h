#pragma once
#include <cstdint>
#include "sim/mtrand.h"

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
    return min + (ultimoIntero / 4294967295.0) * (max - min);
  }
};
