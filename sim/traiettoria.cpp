// What the driver leaves behind about the followed electron.
#include "beam/myBeam.h"
#include "sim/myMcFunctions.h"

bool Calcola::EnergiaFinaleTroppoAlta() const {
  return energiaDopo > energiaMinima && prima != regioneUscito && prima != regioneFuori;
}
