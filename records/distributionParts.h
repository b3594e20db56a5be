#pragma once
// The forms a run's distribution takes in its outputs: a histogram or an
// energy map in a part file (exact, read back against the run's bins) and in
// the distributions file (edges, counts, sums).
#include <nlohmann/json.hpp>
#include "records/partField.h"
#include "sim/istogrammi.h"

using DistributionJson = nlohmann::ordered_json;

DistributionJson HistogramPart(const Histogram& h);
DistributionJson MapPart(const EnergyMap& m);
// Read back: the part's bins must be `layout`'s, then the counts or sums are
// read, so that nothing is allocated for a size the file made up.
Histogram HistogramFrom(const Field& f, const Histogram& layout);
EnergyMap MapFrom(const Field& f, const EnergyMap& layout);

// Bin edges, and {"edges", "counts"} as the distributions file has them.
DistributionJson Edges(const Histogram& h);
DistributionJson EdgesAndCounts(const Histogram& h);

// Throws naming `field` unless the histogram holds `count` values, those counted apart included.
void CheckHistogramCount(const Histogram& h, uint64_t count, const std::string& field);
// Throws naming `field` unless every cell is a sum >= 0 and all of them that
// `electrons` electrons of the beam energy could leave.
void CheckMapEnergy(const EnergyMap& m, uint64_t electrons, double energyKev, const std::string& field);
