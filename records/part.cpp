#include "records/part.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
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
                                        const _Campione& sample, double energyKeV, uint32_t seed,
                                        uint64_t electrons, int maxSteps) {
  return {{"data",
           {{"elements", FileChecksum(data.PercorsoDati(fileElementi))},
            {"compounds", FileChecksum(data.PercorsoDati(fileComposti))},
            {"sample_file", FileChecksum(data.PercorsoDati(fileCampione))}}},
          {"material", {{materialKey, materialNumber}}},
          {"sample", SampleJson(sample)},
          {"energy_kev", energyKeV},
          {"seed", seed},
          {"electrons", electrons},
          {"max_steps", maxSteps}};
}

void AddMottTables(nlohmann::ordered_json& configuration, const CartellaDati& data, const MottMaterials& mott) {
  std::vector<int> elements;
  for (const MottElement& e : mott.elements) elements.push_back(e.z);
  std::sort(elements.begin(), elements.end());  // the same key order whatever order the layers list them in
  nlohmann::ordered_json tables = nlohmann::ordered_json::object();
  for (int z : elements) tables[std::to_string(z)] = FileChecksum(data.PercorsoDati(MottTableFile(z)));
  configuration["data"]["mott_tables"] = tables;
}

namespace {

using Json = nlohmann::ordered_json;

const char* const kFormat = "varnisk-part-1";

Json HistogramPart(const Histogram& h) {
  return {{"lo", h.Lo()}, {"hi", h.Hi()}, {"bins", h.Bins()}, {"counts", h.Counts()}, {"outside", h.Outside()}};
}

Json MapPart(const EnergyMap& m) {
  std::string sums;
  sums.reserve(m.Cells() * 32);
  for (size_t i = 0; i < m.Cells(); ++i) sums += m.ExactSum(i).Hex();
  return {{"rows", m.Rows().Lo()},
          {"rows_hi", m.Rows().Hi()},
          {"rows_bins", m.Rows().Bins()},
          {"cols", m.Cols().Lo()},
          {"cols_hi", m.Cols().Hi()},
          {"cols_bins", m.Cols().Bins()},
          {"sums", sums},
          {"outside", m.ExactOutside().Hex()}};
}

// Thrown with "field: reason" on anything unexpected in a part.
struct BadField : std::runtime_error {
  BadField(const std::string& field, const std::string& why) : std::runtime_error(field + ": " + why) {}
};

// A value of the part and its path, read with its type checked.
struct Field {
  const Json& j;
  std::string path;

  Field operator[](const char* key) const {
    if (!j.is_object()) throw BadField(path, "not an object");
    const auto it = j.find(key);
    if (it == j.end()) throw BadField(path + "." + key, "missing");
    return {*it, path + "." + key};
  }
  Field At(size_t i) const { return {j.at(i), path + "[" + std::to_string(i) + "]"}; }
  uint64_t Count() const {
    if (j.is_number_unsigned()) return j.get<uint64_t>();
    if (j.is_number_integer()) throw BadField(path, "a negative number");
    throw BadField(path, "not a whole number");
  }
  double Number() const {
    if (!j.is_number() || !std::isfinite(j.get<double>())) throw BadField(path, "not a finite number");
    return j.get<double>();
  }
  const std::string& Text() const {
    if (!j.is_string()) throw BadField(path, "not a string");
    return j.get_ref<const std::string&>();
  }
  // An array of `size` items (any size when -1).
  size_t Items(long size) const {
    if (!j.is_array()) throw BadField(path, "not an array");
    if (size >= 0 && j.size() != static_cast<size_t>(size))
      throw BadField(path, std::to_string(j.size()) + " items, not " + std::to_string(size));
    return j.size();
  }
  SommaEsatta Sum() const {
    SommaEsatta s;
    if (!SommaEsatta::FromHex(Text(), s)) throw BadField(path, "not an exact sum (32 hex digits)");
    return s;
  }
};

// Bins read back: the declared layout first (the run's, when known), then
// the counts, so that nothing is allocated for a size the file made up.
Histogram HistogramFrom(const Field& f, const Histogram* layout) {
  const uint64_t bins = f["bins"].Count();
  const double lo = f["lo"].Number(), hi = f["hi"].Number();
  if (layout && (bins != static_cast<uint64_t>(layout->Bins()) || lo != layout->Lo() || hi != layout->Hi()))
    throw BadField(f.path, "bins other than the run's");
  if (bins == 0 || bins > 1000000 || !(lo < hi)) throw BadField(f.path, "a bad bin layout");
  const Field counts = f["counts"];
  counts.Items(static_cast<long>(bins));
  std::vector<uint64_t> values(bins);
  for (size_t i = 0; i < bins; ++i) {
    const Json& v = counts.j[i];
    values[i] = v.is_number_unsigned() ? v.get<uint64_t>() : counts.At(i).Count();
  }
  Histogram h(lo, hi, static_cast<int>(bins));
  h.Restore(values, f["outside"].Count());
  return h;
}

// One axis of a map: its range under `key` and `key + "_hi"`, its bins under `key + "_bins"`.
Histogram AxisFrom(const Field& f, const std::string& key, const Histogram* layout) {
  const uint64_t bins = f[(key + "_bins").c_str()].Count();
  const double lo = f[key.c_str()].Number(), hi = f[(key + "_hi").c_str()].Number();
  if (layout && (bins != static_cast<uint64_t>(layout->Bins()) || lo != layout->Lo() || hi != layout->Hi()))
    throw BadField(f.path, key + " bins other than the run's");
  if (bins == 0 || bins > 1000000 || !(lo < hi)) throw BadField(f.path, "a bad " + key + " layout");
  return Histogram(lo, hi, static_cast<int>(bins));
}

EnergyMap MapFrom(const Field& f, const EnergyMap* layout) {
  const Histogram rows = AxisFrom(f, "rows", layout ? &layout->Rows() : nullptr);
  const Histogram cols = AxisFrom(f, "cols", layout ? &layout->Cols() : nullptr);
  const Field sums = f["sums"];
  const std::string& text = sums.Text();
  // The text's length bounds the cells before any is made.
  const uint64_t cells = static_cast<uint64_t>(rows.Bins()) * static_cast<uint64_t>(cols.Bins());
  if (text.size() != cells * 32)
    throw BadField(sums.path, "not " + std::to_string(rows.Bins()) + " x " + std::to_string(cols.Bins()) + " sums");
  EnergyMap m(rows, cols);
  for (size_t i = 0; i < m.Cells(); ++i) {
    SommaEsatta cell;
    if (!SommaEsatta::FromHex(text.substr(i * 32, 32), cell))
      throw BadField(sums.path, "cell " + std::to_string(i) + " is not an exact sum");
    m.Restore(i, cell);
  }
  m.RestoreOutside(f["outside"].Sum());
  return m;
}

struct Named {
  const char* key;
  Histogram Histograms::*h;
};
constexpr Named kHistograms[] = {{"backscattered_energy", &Histograms::backscatteredEnergy},
                                 {"transmitted_energy", &Histograms::transmittedEnergy},
                                 {"backscattered_angle", &Histograms::backscatteredAngle},
                                 {"max_depth", &Histograms::maxDepth},
                                 {"stop_depth", &Histograms::stopDepth},
                                 {"stop_radius", &Histograms::stopRadius}};

}  // namespace

Json PartJson(const Part& p) {
  const Tally& c = p.totals.counts;
  Json j;
  j["format"] = kFormat;
  j["configuration"] = p.configuration;
  j["blocks"] = {p.firstBlock, p.endBlock};
  j["total_blocks"] = p.totalBlocks;
  j["counts"] = {{"electrons", c.electrons},     {"fate", c.fate},
                 {"steps", c.steps},             {"steps_inside", c.stepsInside},
                 {"warnings", c.warnings},       {"counter_elettroni", c.plusXElectrons}};
  j["sums"] = {{"counter_energia", p.totals.plusXEnergyKev.Hex()},
               {"backscattered", p.totals.energyBackscattered.Hex()},
               {"transmitted", p.totals.energyTransmitted.Hex()},
               {"side", p.totals.energySide.Hex()},
               {"missed", p.totals.energyMissed.Hex()},
               {"at_limit", p.totals.energyAtLimit.Hex()}};
  if (p.layerSums > 0) {
    Json byLayer = Json::array();
    for (int k = 0; k < p.layerSums; ++k) byLayer.push_back(p.totals.depositedByLayerKev[k].Hex());
    j["sums"]["deposited_by_layer"] = byLayer;
  }
  if (p.hasHistograms) {
    Json h;
    for (const Named& n : kHistograms) h[n.key] = HistogramPart(p.histograms.*n.h);
    h["deposit_depth"] = MapPart(p.histograms.depositDepth);
    h["deposit_map"] = MapPart(p.histograms.depositMap);
    j["histograms"] = h;
  }
  return j;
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

bool PartFromJson(const Json& j, Part& p, std::string& error, const Histograms* layout) {
  try {
    const Field part{j, "part"};
    if (part["format"].Text() != kFormat) throw BadField(part.path + ".format", "not " + std::string(kFormat));
    p.configuration = part["configuration"].j;
    const Field blocks = part["blocks"];
    blocks.Items(2);
    p.firstBlock = blocks.At(0).Count();
    p.endBlock = blocks.At(1).Count();
    p.totalBlocks = part["total_blocks"].Count();
    if (p.firstBlock > p.endBlock || p.endBlock > p.totalBlocks)
      throw BadField(blocks.path, "not a range within total_blocks");
    const Field c = part["counts"];
    Tally& t = p.totals.counts;
    t.electrons = c["electrons"].Count();
    const Field fate = c["fate"];
    fate.Items(fateCount);
    for (int i = 0; i < fateCount; ++i) t.fate[i] = fate.At(static_cast<size_t>(i)).Count();
    t.steps = c["steps"].Count();
    t.stepsInside = c["steps_inside"].Count();
    t.warnings = c["warnings"].Count();
    t.plusXElectrons = c["counter_elettroni"].Count();
    const Field s = part["sums"];
    p.totals.plusXEnergyKev = s["counter_energia"].Sum();
    p.totals.energyBackscattered = s["backscattered"].Sum();
    p.totals.energyTransmitted = s["transmitted"].Sum();
    p.totals.energySide = s["side"].Sum();
    p.totals.energyMissed = s["missed"].Sum();
    p.totals.energyAtLimit = s["at_limit"].Sum();
    p.layerSums = 0;
    if (s.j.contains("deposited_by_layer")) {
      const Field byLayer = s["deposited_by_layer"];
      const size_t n = byLayer.Items(-1);
      if (n < 1 || n > static_cast<size_t>(maxLayers))
        throw BadField(byLayer.path, "not 1 to " + std::to_string(maxLayers) + " sums");
      for (size_t k = 0; k < n; ++k) p.totals.depositedByLayerKev[k] = byLayer.At(k).Sum();
      p.layerSums = static_cast<int>(n);
    }
    p.hasHistograms = j.contains("histograms");
    if (p.hasHistograms) {
      const Field h = part["histograms"];
      for (const Named& n : kHistograms) p.histograms.*n.h = HistogramFrom(h[n.key], layout ? &(layout->*n.h) : nullptr);
      p.histograms.depositDepth = MapFrom(h["deposit_depth"], layout ? &layout->depositDepth : nullptr);
      p.histograms.depositMap = MapFrom(h["deposit_map"], layout ? &layout->depositMap : nullptr);
    }
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}
