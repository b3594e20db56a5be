#pragma once
// Checks, before a run, the data the run depends on: each returns an empty
// string when all is well, or one line naming the file and the record.
#include <cstdint>
#include <string>
#include "sample/materiali.h"
#include "sample/mySample.h"

std::string CheckTableRead(int recordsRead, const std::string& path, const char* what);

// A data file the run can do without (ini/sample.ini) is refused only when it
// is there but is not a regular file or is larger than `maxBytes`.
std::string CheckOptionalDataFile(const std::string& path, std::int64_t maxBytes);

// Record z of the element table holds element z with a positive finite
// atomic weight (and density, when the sample takes it from the table).
std::string CheckElement(const _Atomi& atoms, int z, bool needDensity, const std::string& path);

// The compound in slot c has elements, a positive finite density, and
// elements whose records are sound.
std::string CheckCompound(const _Composti& compounds, int c, const _Atomi& atoms, const std::string& compoundPath,
                          const std::string& elementPath);

// The material the run will simulate: positive finite density, atomic weight
// and atomic number, and at least one constituent.
std::string CheckSample(const _Campione& sample);
