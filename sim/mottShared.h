#pragma once
// The read-only parts of Mott materials, made once per process and shared by
// every experiment and configuration that uses them: each element's table
// (by data directory and element, read again only when its file changes),
// the energy grid's cells, and each material's n_k sigma_k at the grid's
// nodes. Safe to call from any thread.
#include <memory>
#include <string>
#include <vector>
#include "sim/mottModel.h"

// Element z's table below `dataDir` ("ini/mott/NN.dat"), read and prepared
// when first asked for. Empty and `out` set, or the table's refusal.
std::string SharedMottElement(const std::string& dataDir, int z, std::shared_ptr<const MottElement>& out);

// The grid's cells, [g - first] for g = first..last - 1.
std::shared_ptr<const std::vector<MottCell>> SharedMottCells();

// n_k sigma_k (1/cm) of a material at every grid node, [(g - first) * count + k]:
// its elements (from SharedMottElement) and their n_k * 1e-16.
std::shared_ptr<const std::vector<double>> SharedMottLayerSigma(
    const std::vector<std::shared_ptr<const MottElement>>& elements, const std::vector<double>& nScaled);
