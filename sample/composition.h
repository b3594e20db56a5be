#pragma once
#include "sample/formulaMaterial.h"
// A sample's composition and sizes as the selection lists set them. The
// mean quantities are left to _Campione::CalcolaMedie.
class _Atomi;
class _Composti;
class _Campione;

// The element of slot `slot` (1..99) of the table as the only constituent.
// False, the sample untouched, for a slot outside the table.
bool ComposeElement(_Campione& sample, const _Atomi& atoms, int slot);

// The compound of slot `slot` of the table: its elements with their atoms
// and their share of its density. False, the sample untouched, when the slot
// holds no usable compound.
bool ComposeCompound(_Campione& sample, const _Composti& compounds, const _Atomi& atoms, int slot);

// A size chosen in nanometres as the sample holds it, in micrometres, at
// least 1 nm.
double SizeUmFromNm(double nm);

// The density a formula material is given: its own, else 1 / sum(w_i / rho_i)
// of the table's densities (0 when an element has none).
double FormulaDensityGcm3(const FormulaMaterial& f, const _Atomi& atoms);

// A formula's atoms and partial densities as ComposeCompound gives them for a
// compound of the same formula and density; mass fractions as atom fractions
// (normalised) with partial densities rho w_i. False, the sample untouched,
// when the table gives no positive mass or density.
bool ComposeFormula(_Campione& sample, const _Atomi& atoms, const FormulaMaterial& f);

// What a sample (or one of its layers) is made of, as chosen from the tables:
// an element or a compound slot, or a formula; `asLoaded` keeps the
// composition the sample record already holds (the start-up sample's).
struct MaterialChoice {
  enum Kind { asLoaded, element, compound, formula } kind = asLoaded;
  int slot = 0;
  FormulaMaterial made;  // what a formula is made of

  constexpr MaterialChoice(Kind k = asLoaded, int s = 0, const FormulaMaterial& f = {}) : kind(k), slot(s), made(f) {}
  bool operator==(const MaterialChoice&) const = default;
};

// ComposeElement, ComposeCompound or ComposeFormula as `choice` says; asLoaded
// leaves the sample as it is and succeeds.
bool Compose(_Campione& sample, const _Atomi& atoms, const _Composti& compounds, MaterialChoice choice);
