#pragma once
// The description of a sample as a file: its layers, sizes, tilt and,
// optionally, the beam's energy, as JSON. The runner reads it (--sample), the
// window opens and saves it.
//   {"layers": [{"material": "Au", "thickness_nm": 50}, {"material": "Si"}],
//    "size_nm": [20000, 20000, 20000], "tilt_deg": 0, "energy_kev": 20}
// Every key is optional; a key the format does not know is refused, so that a
// misspelt one is not silently ignored.
#include <string>
#include <vector>
#include "sample/composition.h"

class _Atomi;
class _Composti;

struct SampleLayerText {
  std::string material;  // as ParseMaterial reads it
  bool hasThickness = false;
  double thicknessNm = 0;
};

struct SampleDescription {
  std::vector<SampleLayerText> layers;  // top first; empty when not given
  bool hasSize[3] = {};
  double sizeNm[3] = {};  // x, y, z
  bool hasTilt = false;
  double tiltDeg = 0;
  bool hasEnergy = false;
  double energyKev = 0;
};

// Reads and checks the file: "" on success, else one line naming the file
// and the field. `out` is only changed on success.
std::string ReadSampleFile(const std::string& path, SampleDescription& out);
// The same for text already in memory; `name` stands for the file in messages.
std::string ParseSampleText(const std::string& text, const std::string& name, SampleDescription& out);
// Writes the file whole or not at all: "" or the reason.
std::string WriteSampleFile(const std::string& path, const SampleDescription& d);

// The layer rules a stack is checked against before any table is read: 1 to
// maxLayers layers, a positive finite thickness on every layer but the last,
// none on the last. "" or the refusal, naming the layer (1 = top).
std::string CheckLayerTexts(const std::vector<SampleLayerText>& layers);

// A material as written on the command line and in the file: an element
// symbol as in the table ("Au", case-sensitive), an atomic number ("79"), or
// "c" and a compound code ("c12"). "" or the refusal.
std::string ParseMaterial(const std::string& text, const _Atomi& atoms, const _Composti& compounds,
                          MaterialChoice& out);
// The text ParseMaterial reads back to the same choice: the symbol (the
// atomic number when the table has none) or "c" and the code.
std::string MaterialText(const MaterialChoice& m, const _Atomi& atoms, const _Composti& compounds);
