#pragma once
// The tabulated elastic models' part of an experiment, the one path every
// front end takes (the runners, Python, the window): the beam's energy and
// every layer's elements checked against the model's tables
// (CheckDescription, CheckModelElements), then the tables read and every
// layer's materials built. Screened Rutherford needs none of it.
#include <string>
#include "records/experimentDescription.h"
#include "sim/experiment.h"

class _Atomi;
class _Composti;

// Builds x.mott or x.nist for x.elastic from the sample, layers and energy of
// x, tables read below `dataDir`. Empty when all is well; else one line in
// English, and `fault` (when given) holds the limit that refused it, which the
// window translates (empty when the tables themselves could not be used).
std::string BuildElasticTables(Experiment& x, const _Atomi& atoms, const _Composti& compounds,
                               const std::string& dataDir, DescriptionFault* fault = nullptr);
