#pragma once
// The elastic cross sections and free paths an electron of a given energy
// meets in one material, for each elastic model: the step's own formulas and
// tables, so the numbers are those the electrons see. No I/O.
//
// Per formula unit (an atom of an element, a molecule of a compound's
// formula): the material's macroscopic cross section Sigma (1/cm, the inverse
// of the step's mean free path) over N, the formula units per volume, so
// that the free path is 1/(N sigma) exactly. With Mott's per-element tables
// n_k = N count_k, and sigma is the formula's sum of count_k sigma_k; the
// screened-Rutherford step treats the material as its mean atom, and sigma
// is then the formula's atom count times that atom's cross section.
#include "sample/mySample.h"
#include "sim/mottModel.h"
#include "sim/nistModel.h"

struct CrossSections {
  double elasticNm2 = 0;           // per formula unit
  double elasticFreePathNm = 0;
  double transportNm2 = 0;         // sigma <1 - cos theta>, per formula unit
  double transportFreePathNm = 0;
};

// Formula units per cm^3 of a sample record's material (CalcolaMedie done):
// N_A rho / M, M = the mean atomic weight times the atoms of the formula.
double FormulaUnitsPerCm3(const _Campione& s);

// <1 - cos theta> of the screened-Rutherford angle the step draws.
double RutherfordMeanOneMinusCos(double alpha);

// <1 - cos theta> of the angle the Mott step draws from table energy i.
double MottTableMeanOneMinusCos(const MottElement& el, int i);
// The same at energy E: table i + 1 with probability w, else table i.
double MottMeanOneMinusCos(const MottElement& el, double eKev);

// <1 - cos theta> = <2 q^2> of the angle the NIST step draws from table energy i.
double NistTableMeanOneMinusCos(const NistElement& el, int i);
// The same at energy E: table i + 1 with probability w, else table i.
double NistMeanOneMinusCos(const NistElement& el, double eKev);

// The screened-Rutherford step's numbers in the material of `s`.
CrossSections RutherfordCrossSections(const _Campione& s, double eKev);
// The Mott step's numbers in layer `layer` of `m`, whose material is that of `s`.
CrossSections MottCrossSections(const _Campione& s, const MottMaterials& m, int layer, double eKev);
// The NIST step's numbers in layer `layer` of `m`, whose material is that of `s`.
CrossSections NistCrossSections(const _Campione& s, const NistMaterials& m, int layer, double eKev);
