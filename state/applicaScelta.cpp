#include "state/applicaScelta.h"
#include "state/globali.h"
#include "sample/akString.h"
#include "state/Lak.h"

bool ApplicaElemento(int slot) {
  if (!NumeroAtomicoValido(slot)) return false;
  sample1.Azzera();
  sample1.numeroAtomico[0] = Atomo.numeroAtomico[slot];
  sample1.numeroAtomi[0] = 1;
  sample1.densita[0] = Atomo.densita[slot];
  sample1.totaleAtomi = 1;
  sample1.SistemaCampione();
  return true;
}

bool ApplicaComposto(int c) {
  if (!Composto.Utilizzabile(c)) return false;
  const int n = Composto.numeroElementi[c];
  sample1.Azzera();
  const double massa = Composto.MassaFormula(c);
  for (int e = 0; e < n; ++e) {
    const int z = Composto.zElemento[e][c];
    const int atomi = TroncaIntero(Composto.atomiElemento[e][c]);
    sample1.numeroAtomico[e] = z;
    sample1.numeroAtomi[e] = atomi;
    // Mass fraction of the formula times the compound's density.
    sample1.densita[e] = (Composto.densita[c] / massa) * Atomo.pesoAtomico[z] * atomi;
  }
  sample1.totaleAtomi = Composto.totaleAtomi[c];
  sample1.SistemaCampione();
  return true;
}

void ApplicaEnergia(double keV) {
  beam.energiaFascio = keV == 0 ? 1.0 : keV;
  counterEnergia = 0.0;
  counterElettroni = 0;
  beam.totaleElettroni = 0;
  NuovoEsperimento();
}

void ApplicaDimensione(int modo, double nanometri) {
  double micrometri = nanometri / 1000;
  if (micrometri < 0.001) micrometri = 0.001;
  switch (modo) {
    case modoDimensioneX: sample1.dimX = micrometri; break;
    case modoDimensioneY: sample1.dimY = micrometri; break;
    case modoDimensioneZ: sample1.dimZ = micrometri; break;
    default: return;
  }
  sample1.SistemaCampione();
  beam.definisciFascio();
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
