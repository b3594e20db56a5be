#pragma once
// The elements of every layer of a stack, as the tabulated elastic models
// scatter from them: each constituent of the layer's sample record with a
// positive density and atomic number (those CalcolaMedie counts).
#include <string>
#include <vector>
#include "sim/layers.h"

class _Atomi;
class _Composti;
class _Campione;

struct ElementInLayer {
  int layer;            // 0 = top
  double atomicNumber;  // as the record holds it (a table may hold a fraction)
  double densityGcm3;   // the element's partial density
};

// Layer k's material as a sample record: the box for the top layer, else
// composed from its choice as StackLayers composes it. False when it cannot be.
bool LayerSampleOf(const _Campione& box, const SampleLayers& layers, int k, const _Atomi& atoms,
                   const _Composti& compounds, _Campione& out);

// Every layer's elements, top layer first. Empty when all is well, else one
// line: a layer whose material cannot be applied.
std::string ElementsOfLayers(const _Campione& box, const SampleLayers& layers, const _Atomi& atoms,
                             const _Composti& compounds, std::vector<ElementInLayer>& out);
