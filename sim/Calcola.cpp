#include "sim/myMcFunctions.h"

Calcola::Calcola()
    : xPrecedente(0), xAttuale(0), yPrecedente(0), yAttuale(0), zPrecedente(0), zAttuale(0),
      energia(0), energiaDopo(0), scala(10000.0), prima(0), freePath(0),
      xInizio(0), xFine(0), yInizio(0), yFine(0), zInizio(0), zFine(0),
      r1Max(0), r1Min(0), r2Max(0), r2Min(0), r3Max(0), r3Min(0) {}

void Calcola::Collega(const _Campione& c, _MtRandom& r) {
  campione = &c;
  strati = nullptr;
  mott = nullptr;
  nist = nullptr;
  caso = &r;
}

void Calcola::Collega(const _Campione& c, const SampleLayers& l, _MtRandom& r) {
  Collega(c, r);
  strati = &l;
}
