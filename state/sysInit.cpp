#include "state/globali.h"

void BindWindowExperiment() {
  Experiment x = ExperimentOf(sample1, beam);
  WindowSample& w = g_varnisk.sample;
  x.layers.choice[0] = w.layers[0].material;
  // Every change of the stack or the box is checked before it is made; a stack
  // that no longer fits all the same falls back to the homogeneous box, said aloud.
  if (w.layerCount > 1) {
    if (const std::string refusal = StackWindowLayers(x.layers, sample1); !refusal.empty()) {
      KeepOneLayer(w.layers[0].material);
      x.layers = SingleLayer(sample1, w.layers[0].material);
      MostraAvviso(wxString::FromUTF8(refusal), " _ _ ");
    }
  }
  TiltBeam(x, w.tiltDeg);
  g_varnisk.experiment = x;
}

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
