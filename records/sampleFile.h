#pragma once
// An experiment's description (records/experimentDescription.h) as a file,
// JSON. The runner reads it (--sample), the window opens and saves it, Python
// reads and writes it.
//   {"layers": [{"material": "Au", "thickness_nm": 50}, {"material": "Si"}],
//    "size_nm": [20000, 20000, 20000], "tilt_deg": 0, "energy_kev": 20,
//    "elastic_model": "mott", "max_steps": 3000}
// Every key is optional; a key the format does not know is refused, so that a
// misspelt one is not silently ignored.
#include <string>
#include <vector>
#include "records/experimentDescription.h"
#include "sample/composition.h"

class _Atomi;
class _Composti;

// Reads and checks the file (CheckDescription): "" on success, else one line
// naming the file and the field. `out` is only changed on success.
std::string ReadSampleFile(const std::string& path, ExperimentDescription& out);
// Reads the file's fields, their types checked but not their ranges: for the
// window, which checks them itself to say why in its own language.
std::string ReadSampleFields(const std::string& path, ExperimentDescription& out);
// The same for text already in memory; `name` stands for the file in messages.
std::string ParseSampleText(const std::string& text, const std::string& name, ExperimentDescription& out);
// Writes the file whole or not at all: "" or the reason.
std::string WriteSampleFile(const std::string& path, const ExperimentDescription& d);

// A material as written on the command line and in the file: an element
// symbol as in the table ("Au", case-sensitive), an atomic number ("79"), or
// "c" and a compound code ("c12"). "" or the refusal.
std::string ParseMaterial(const std::string& text, const _Atomi& atoms, const _Composti& compounds,
                          MaterialChoice& out);
// The text ParseMaterial reads back to the same choice: the symbol (the
// atomic number when the table has none) or "c" and the code.
std::string MaterialText(const MaterialChoice& m, const _Atomi& atoms, const _Composti& compounds);
