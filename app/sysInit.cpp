#include "app/globali.h"
#include "app/percorsi.h"

void mySysInit() {
  TrovaDati();
  Atomo.LeggiDati();
  Composto.LeggiDati();
  definisciCampione();
  beam.energiaFascio = 10.0;
  beam.definisciFascio();
}
