#include "sample/composition.h"
#include "sample/akString.h"
#include "sample/materiali.h"
#include "sample/mySample.h"

bool ComposeElement(_Campione& s, const _Atomi& atoms, int slot) {
  if (!NumeroAtomicoValido(slot)) return false;
  s.Azzera();
  s.numeroAtomico[0] = atoms.numeroAtomico[slot];
  s.numeroAtomi[0] = 1;
  s.densita[0] = atoms.densita[slot];
  s.totaleAtomi = 1;
  return true;
}

bool ComposeCompound(_Campione& s, const _Composti& compounds, const _Atomi& atoms, int c) {
  if (!compounds.Utilizzabile(c, atoms)) return false;
  const int n = compounds.numeroElementi[c];
  s.Azzera();
  const double massa = compounds.MassaFormula(c, atoms);
  for (int e = 0; e < n; ++e) {
    const int z = compounds.zElemento[e][c];
    const int atomi = TroncaIntero(compounds.atomiElemento[e][c]);
    s.numeroAtomico[e] = z;
    s.numeroAtomi[e] = atomi;
    // Mass fraction of the formula times the compound's density.
    s.densita[e] = (compounds.densita[c] / massa) * atoms.pesoAtomico[z] * atomi;
  }
  s.totaleAtomi = compounds.totaleAtomi[c];
  return true;
}

double SizeUmFromNm(double nm) {
  double um = nm / 1000;
  if (um < 0.001) um = 0.001;
  return um;
}

bool Compose(_Campione& s, const _Atomi& atoms, const _Composti& compounds, MaterialChoice m) {
  switch (m.kind) {
    case MaterialChoice::element: return ComposeElement(s, atoms, m.slot);
    case MaterialChoice::compound: return ComposeCompound(s, compounds, atoms, m.slot);
    case MaterialChoice::asLoaded: break;
  }
  return true;
}
