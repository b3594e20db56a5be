#include "sim/MtRandom.h"
#include <cstdlib>
#include <ctime>

_MtRandom::_MtRandom() : maxIntero(4294967295U), ultimoIntero(0) {}

_MtRandom::_MtRandom(StatoMt& proprio) : generatore(proprio), maxIntero(4294967295U), ultimoIntero(0) {}

void _MtRandom::InitRandom() {
  srand(static_cast<unsigned>(time(nullptr)));
  uint32_t chiavi[4];
  for (uint32_t& chiave : chiavi) chiave = static_cast<uint32_t>(rand());
  generatore.seed(chiavi, 4);
}
