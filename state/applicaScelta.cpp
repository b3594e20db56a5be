#include "state/applicaScelta.h"
#include "state/globali.h"
#include "beam/incidentRay.h"
#include "sample/composition.h"
#include "state/Lak.h"
#include "state/elasticChoice.h"

namespace {
// A change the chosen elastic model does not cover: said aloud, nothing applied.
bool Rifiutata(const std::string& rifiuto) {
  if (rifiuto.empty()) return false;
  MostraAvviso(wxString::FromUTF8(rifiuto), " _ _ ");
  return true;
}
}  // namespace

bool ApplicaElemento(int slot) {
  if (Rifiutata(ChosenModelRefusal({MaterialChoice::element, slot}))) return false;
  if (!ComposeElement(sample1, Atomo, slot)) return false;
  KeepOneLayer({MaterialChoice::element, slot});
  sample1.SistemaCampione();
  return true;
}

bool ApplicaComposto(int c) {
  if (Rifiutata(ChosenModelRefusal({MaterialChoice::compound, c}))) return false;
  if (!ComposeCompound(sample1, Composto, Atomo, c)) return false;
  KeepOneLayer({MaterialChoice::compound, c});
  sample1.SistemaCampione();
  return true;
}

bool ApplicaEnergia(double keV) {
  const Experiment& x = g_varnisk.experiment;
  if (Rifiutata(ChosenModelRefusal(x.sample, x.layers, BeamEnergyKev(keV)))) return false;
  beam.energiaFascio = BeamEnergyKev(keV);
  AzzeraContatori();
  return true;
}

bool ApplicaDimensione(int modo, double nanometri) {
  const double micrometri = SizeUmFromNm(nanometri);
  _Campione box = sample1;
  switch (modo) {
    case modoDimensioneX: box.dimX = micrometri; break;
    case modoDimensioneY: box.dimY = micrometri; break;
    case modoDimensioneZ: box.dimZ = micrometri; break;
    default: return false;
  }
  // A box too thin for its layers is refused, the sample left as it was.
  box.CalcolaMedie(Atomo);
  SampleLayers stack;
  if (const std::string refusal = StackWindowLayers(stack, box); !refusal.empty()) {
    MostraAvviso(wxString::FromUTF8(refusal), " _ _ ");
    return false;
  }
  sample1 = box;
  sample1.SistemaCampione();
  beam.definisciFascio();  // after the sample's bounds: the ray meets the new top face
  return true;
}

bool ApplicaScelta(int modo, int riga) {
  const _Lak scala;
  switch (modo) {
    case modoElemento: return ApplicaElemento(riga + 1);
    case modoComposto: return ApplicaComposto(riga);
    case modoEnergia: return ApplicaEnergia(scala.Indice2Lak(riga + primoIndiceEnergia));
    case modoDimensioneX:
    case modoDimensioneY:
    case modoDimensioneZ:
      return ApplicaDimensione(modo, scala.Indice2Lak(riga + primoIndiceDimensione));
    default: return false;
  }
}
