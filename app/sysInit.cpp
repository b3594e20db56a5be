#include "app/globali.h"

void mySysInit() {
  Atomo.LeggiDati();
  Composto.LeggiDati();
  definisciCampione();
  beam.energiaFascio = 10.0;
  beam.definisciFascio();
}
