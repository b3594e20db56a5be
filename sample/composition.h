#pragma once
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

// What a sample (or one of its layers) is made of, as chosen from the tables:
// an element or a compound slot; `asLoaded` keeps the composition the sample
// record already holds (the start-up sample's).
struct MaterialChoice {
  enum Kind { asLoaded, element, compound } kind = asLoaded;
  int slot = 0;
  bool operator==(const MaterialChoice&) const = default;
};

// ComposeElement or ComposeCompound as `choice` says; asLoaded leaves the
// sample as it is and succeeds.
bool Compose(_Campione& sample, const _Atomi& atoms, const _Composti& compounds, MaterialChoice choice);
