#pragma once
// Parts of a run split in shards (job arrays, ranks): what a shard ran, in
// a form that adds up exactly, and the merge of parts into the whole run.
#include <cstdint>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "sample/mySample.h"
#include "sample/percorsi.h"
#include "records/partField.h"
#include "records/runRecorders.h"
#include "sim/mottModel.h"
#include "sim/nistModel.h"
#include "records/summaryJson.h"

// The blocks [first, end) of shard k of n, for a run of `blocks` blocks.
inline uint64_t ShardFirst(uint64_t blocks, uint64_t k, uint64_t n) { return blocks * k / n; }

// A 64-bit FNV-1a checksum of a file's bytes, as hex; "missing" when it cannot be read.
std::string FileChecksum(const std::string& path);

// What every part of one run shares: the checksums of the data files in
// `data`, the material (materialKey "element" or "compound"), the sample and
// the run's settings. Parts, and the ranks of an MPI run, of one run carry
// equal configurations.
nlohmann::ordered_json RunConfiguration(const CartellaDati& data, const char* materialKey, int materialNumber,
                                        const _Campione& sample, double energyKev, uint32_t seed,
                                        uint64_t electrons, int maxSteps);

// Adds to a Mott run's configuration, beside the data files' checksums, the
// checksum of every Mott table its materials were built from, by atomic
// number: ranks and parts that read different tables never mix.
void AddMottTables(nlohmann::ordered_json& configuration, const CartellaDati& data, const MottMaterials& mott);
// The same for a NIST run: "nist_tables".
void AddNistTables(nlohmann::ordered_json& configuration, const CartellaDati& data, const NistMaterials& nist);

// What a part holds besides its recorders' tallies.
struct PartHeader {
  nlohmann::ordered_json configuration;  // equal for every part of one run
  uint64_t firstBlock = 0, endBlock = 0, totalBlocks = 0;
};

template <class Recorders = RunRecorders>
struct PartOf : PartHeader {
  Recorders recorders;
  // Recorders laid out for the run: a part read back must have its bins.
  explicit PartOf(const Experiment& x) : recorders(x) {}
};
using Part = PartOf<>;

nlohmann::ordered_json PartHeaderJson(const PartHeader& header);
// Throws BadField on anything unsound in the part's own fields.
void ReadPartHeader(const Field& part, PartHeader& header);

// The part file's form: the header, then every recorder's counts and sums.
template <class R>
nlohmann::ordered_json PartJson(const PartOf<R>& p, const OutputContext& c) {
  nlohmann::ordered_json j = PartHeaderJson(p);
  p.recorders.WritePart(j, c);
  return j;
}

// Reads a part back; false with `error` set (one line, "field: reason") when
// it is not a sound part: a missing field, a wrong type, a negative count, a
// bad sum, bins other than those of the run its recorders were made for
// (checked before anything is allocated for them).
template <class R>
bool PartFromJson(const nlohmann::ordered_json& j, PartOf<R>& p, const OutputContext& c, std::string& error) {
  try {
    const Field part{j, "part"};
    ReadPartHeader(part, p);
    p.recorders.ReadPart(part, c);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

// Adds to a part's configuration what merge needs to check the part: the
// blocks' stream scheme, and the box and beam axis its distributions' bins
// follow.
void AddRunGeometry(nlohmann::ordered_json& configuration, const _Campione& sample, double axisX, double axisZ);

// Adds the layers and tilt of a run asked about them, which its parts then
// carry with the exact deposits of each layer.
void AddRunStack(nlohmann::ordered_json& configuration, const StackDescription& stack);

// `varnisk-sim merge PART.json... [--histograms-out FILE] [--allow-partial]`.
int RunMerge(const std::vector<std::string>& args);
