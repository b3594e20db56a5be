#include "records/part.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include "sample/fileRegolare.h"
#include "sim/blocchi.h"
#include "records/summaryJson.h"

std::string FileChecksum(const std::string& path) {
  if (!FileRegolare(path.c_str())) return "missing";  // a FIFO would never end
  std::ifstream f(path, std::ios::binary);
  if (!f) return "missing";
  uint64_t h = 0xcbf29ce484222325ULL;
  char buf[1 << 14];
  while (f.read(buf, sizeof buf) || f.gcount() > 0) {
    for (std::streamsize i = 0; i < f.gcount(); ++i) {
      h ^= static_cast<unsigned char>(buf[i]);
      h *= 0x100000001b3ULL;
    }
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

nlohmann::ordered_json RunConfiguration(const CartellaDati& data, const char* materialKey, int materialNumber,
                                        const _Campione& sample, double energyKev, uint32_t seed,
                                        uint64_t electrons, int maxSteps) {
  return {{"data",
           {{"elements", FileChecksum(data.PercorsoDati(fileElementi))},
            {"compounds", FileChecksum(data.PercorsoDati(fileComposti))},
            {"sample_file", FileChecksum(data.PercorsoDati(fileCampione))}}},
          {"material", {{materialKey, materialNumber}}},
          {"sample", SampleJson(sample)},
          {"energy_kev", energyKev},
          {"seed", seed},
          {"electrons", electrons},
          {"max_steps", maxSteps}};
}

namespace {
// The checksum of every table, by atomic number in ascending order (the same
// key order whatever order the layers list them in).
nlohmann::ordered_json TableChecksums(const CartellaDati& data, std::vector<int> elements,
                                      std::string (*file)(int)) {
  std::sort(elements.begin(), elements.end());
  nlohmann::ordered_json tables = nlohmann::ordered_json::object();
  for (int z : elements) tables[std::to_string(z)] = FileChecksum(data.PercorsoDati(file(z)));
  return tables;
}
}  // namespace

void AddMottTables(nlohmann::ordered_json& configuration, const CartellaDati& data, const MottMaterials& mott) {
  std::vector<int> elements;
  for (const MottElement& e : mott.elements) elements.push_back(e.z);
  configuration["data"]["mott_tables"] = TableChecksums(data, elements, MottTableFile);
}

void AddNistTables(nlohmann::ordered_json& configuration, const CartellaDati& data, const NistMaterials& nist) {
  std::vector<int> elements;
  for (const NistElement& e : nist.elements) elements.push_back(e.z);
  configuration["data"]["nist_tables"] = TableChecksums(data, elements, NistTableFile);
}

namespace {
using Json = nlohmann::ordered_json;
const char* const kFormat = "varnisk-part-1";
}  // namespace

Json PartHeaderJson(const PartHeader& p) {
  Json j;
  j["format"] = kFormat;
  j["configuration"] = p.configuration;
  j["blocks"] = {p.firstBlock, p.endBlock};
  j["total_blocks"] = p.totalBlocks;
  return j;
}

void ReadPartHeader(const Field& part, PartHeader& p) {
  if (part["format"].Text() != kFormat) throw BadField(part.path + ".format", "not " + std::string(kFormat));
  p.configuration = part["configuration"].j;
  const Field blocks = part["blocks"];
  blocks.Items(2);
  p.firstBlock = blocks.At(0).Count();
  p.endBlock = blocks.At(1).Count();
  p.totalBlocks = part["total_blocks"].Count();
  if (p.firstBlock > p.endBlock || p.endBlock > p.totalBlocks)
    throw BadField(blocks.path, "not a range within total_blocks");
}

void AddRunStack(Json& configuration, const StackDescription& stack) {
  configuration["layers"] = LayersJson(stack);
  configuration["tilt_deg"] = stack.tiltDeg;
}

void AddRunGeometry(Json& configuration, const _Campione& s, double axisX, double axisZ) {
  configuration["stream"] = blockStreamScheme;
  configuration["box_um"] = {s.xMin, s.xMax, s.yMin, s.yMax, s.zMin, s.zMax};
  configuration["beam_axis_um"] = {axisX, axisZ};
}

