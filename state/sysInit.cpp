#include "state/globali.h"
#include "sample/percorsi.h"

void mySysInit() {
  TrovaDati();
  Atomo.LeggiDati();
  Composto.LeggiDati();
  definisciCampione();
  beam.energiaFascio = 10.0;
  beam.definisciFascio();
}
