#include "state/globali.h"

void BindWindowExperiment() { g_varnisk.experiment = ExperimentOf(sample1, beam); }

void BindWindowEngine() {
  Bind(calc, g_varnisk.experiment, g_varnisk.mtRandom, counterEnergia, counterElettroni);
}

void mySysInit() {
  BindWindowEngine();
  g_varnisk.cartellaDati.TrovaDati();
  Atomo.LeggiDati();
  Composto.LeggiDati();
  definisciCampione();
  beam.energiaFascio = startUpEnergyKev;
  beam.definisciFascio();
}
