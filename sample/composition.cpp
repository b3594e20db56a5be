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

double FormulaDensityGcm3(const FormulaMaterial& f, const _Atomi& atoms) {
  if (f.densityGcm3 > 0) return f.densityGcm3;
  double mass = 0, volume = 0;  // per formula unit, or per gram of fractions
  for (int e = 0; e < f.count; ++e) mass += f.byMass ? f.amount[e] : atoms.PesoAtomicoDi(f.z[e]) * f.amount[e];
  for (int e = 0; e < f.count; ++e) {
    const double part = f.byMass ? f.amount[e] : atoms.PesoAtomicoDi(f.z[e]) * f.amount[e];
    const double rho = NumeroAtomicoValido(f.z[e]) ? atoms.densita[f.z[e]] : 0.0;
    if (!(rho > 0)) return 0;
    volume += part / mass / rho;
  }
  return volume > 0 ? 1 / volume : 0;
}

namespace {
// Atoms per formula unit, in ComposeCompound's order of operations.
void FormulaAtoms(_Campione& s, const _Atomi& atoms, const FormulaMaterial& f, double rho) {
  double massa = 0.0;
  for (int e = 0; e < f.count; ++e) massa += atoms.PesoAtomicoDi(f.z[e]) * static_cast<int>(f.amount[e]);
  int total = 0;
  for (int e = 0; e < f.count; ++e) {
    const int atomi = static_cast<int>(f.amount[e]);
    s.numeroAtomico[e] = f.z[e];
    s.numeroAtomi[e] = atomi;
    s.densita[e] = (rho / massa) * atoms.pesoAtomico[f.z[e]] * atomi;
    total += atomi;
  }
  s.totaleAtomi = total;
}

// Mass fractions: atom fractions n_i = (w_i / A_i) / sum(w_j / A_j), partial densities rho w_i.
void FractionAtoms(_Campione& s, const _Atomi& atoms, const FormulaMaterial& f, double rho) {
  double sum = 0, perMass = 0;
  for (int e = 0; e < f.count; ++e) sum += f.amount[e];
  for (int e = 0; e < f.count; ++e) perMass += f.amount[e] / sum / atoms.PesoAtomicoDi(f.z[e]);
  double total = 0;
  for (int e = 0; e < f.count; ++e) {
    const double w = f.amount[e] / sum;
    s.numeroAtomico[e] = f.z[e];
    s.numeroAtomi[e] = w / atoms.PesoAtomicoDi(f.z[e]) / perMass;
    s.densita[e] = rho * w;
    total += s.numeroAtomi[e];
  }
  s.totaleAtomi = total;
}
}  // namespace

bool ComposeFormula(_Campione& s, const _Atomi& atoms, const FormulaMaterial& f) {
  if (f.count < 1 || f.count > maxCostituenti) return false;
  for (int e = 0; e < f.count; ++e)
    if (!NumeroAtomicoValido(f.z[e]) || !(atoms.PesoAtomicoDi(f.z[e]) > 0) || !(f.amount[e] > 0)) return false;
  const double rho = FormulaDensityGcm3(f, atoms);
  if (!(rho > 0)) return false;
  s.Azzera();
  if (f.byMass) FractionAtoms(s, atoms, f, rho);
  else FormulaAtoms(s, atoms, f, rho);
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
    case MaterialChoice::formula: return ComposeFormula(s, atoms, m.made);
    case MaterialChoice::asLoaded: break;
  }
  return true;
}
