#pragma once
// The Kanaya-Okayama electron range: how deep a beam of a given energy
// reaches into a material, as an empirical fit.

// In nm, for A in g/mol, Z, rho in g/cm^3 and E in keV; not finite for a
// material without density.
double KanayaOkayamaRangeNm(double pesoAtomico, double numeroAtomico, double densita, double energiaKev);
