#pragma once
// A material given by a chemical formula ("Al2O3") or by mass fractions
// ("Al=0.241+Fe=0.759"), either with an optional density ("Al2O3@3.98").
#include <string>
#include "sample/mySample.h"

struct FormulaMaterial {
  bool byMass = false;  // amounts are mass fractions, else atoms per formula unit
  int count = 0;
  int z[maxCostituenti] = {};
  double amount[maxCostituenti] = {};  // as written (fractions are not normalised here)
  double densityGcm3 = 0;              // 0: the default from the element table
  bool operator==(const FormulaMaterial&) const = default;
};

// Looks a symbol up: its atomic number, or 0 when there is none.
using SymbolLookup = int (*)(const std::string& symbol, const void* context);

// Whether the element table holds element z as a gas (its density is the
// liquid's): a material with one must be given its density.
bool GasElement(int z);

// Reads `text` into `out`: "" on success, else why (one line, without the
// text). Refuses empty formulas, unknown symbols, zero or negative parts,
// repeated elements in fractions, fractions not adding up to 1 within 1e-3,
// more than maxCostituenti elements, a bad density and a gas without density.
std::string ParseFormulaMaterial(const std::string& text, SymbolLookup lookup, const void* context,
                                 FormulaMaterial& out);

