#pragma once
// One material's cross sections at a list of energies, found and built as a
// run finds and builds its material: what `varnisk-sim cross-sections` and
// the Python module report.
#include <string>
#include "records/crossSectionReport.h"
#include "records/runOptions.h"

// The material of `o` (one layer, --element or --compound) at o.energiesKev,
// for o.elastic when o.hasElastic, else for every model, in the order Mott,
// NIST, screened Rutherford: Mott's column left out for an element whose
// table is known to be faulty, NIST's when its tables do not cover the
// sample at every energy. Empty and `report` filled, or the refusal as the
// runner words it. A refusal of Mott's tables when no model was chosen ends
// with how to ask for the screened Rutherford model alone, `rutherfordAlone`
// ("--elastic rutherford").
std::string CrossSectionsOf(const SimOptions& o, CrossSectionReport& report, const std::string& rutherfordAlone);
