#include "state/applicaScelta.h"
#include "state/globali.h"
#include "beam/incidentRay.h"
#include "sample/composition.h"
#include "state/Lak.h"

bool ApplicaElemento(int slot) {
  if (!ComposeElement(sample1, Atomo, slot)) return false;
  sample1.SistemaCampione();
  return true;
}

bool ApplicaComposto(int c) {
  if (!ComposeCompound(sample1, Composto, Atomo, c)) return false;
  sample1.SistemaCampione();
  return true;
}

void ApplicaEnergia(double keV) {
  beam.energiaFascio = BeamEnergyKev(keV);
  AzzeraContatori();
}

void ApplicaDimensione(int modo, double nanometri) {
  const double micrometri = SizeUmFromNm(nanometri);
  switch (modo) {
    case modoDimensioneX: sample1.dimX = micrometri; break;
    case modoDimensioneY: sample1.dimY = micrometri; break;
    case modoDimensioneZ: sample1.dimZ = micrometri; break;
    default: return;
  }
  sample1.SistemaCampione();
  beam.definisciFascio();  // after the sample's bounds: the ray meets the new top face
}

bool ApplicaScelta(int modo, int riga) {
  const _Lak scala;
  switch (modo) {
    case modoElemento: return ApplicaElemento(riga + 1);
    case modoComposto: return ApplicaComposto(riga);
    case modoEnergia: ApplicaEnergia(scala.Indice2Lak(riga + primoIndiceEnergia)); return true;
    case modoDimensioneX:
    case modoDimensioneY:
    case modoDimensioneZ:
      ApplicaDimensione(modo, scala.Indice2Lak(riga + primoIndiceDimensione));
      return true;
    default: return false;
  }
}
