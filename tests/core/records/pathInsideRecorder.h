#pragma once
// A test-only output: the path each electron travels inside the sample, as a
// recorder needs nothing else than this file and one line in a list.
#include <cmath>
#include "records/recorderSet.h"

class PathInsideRecorder {
public:
  using Json = nlohmann::ordered_json;
  explicit PathInsideRecorder(const Experiment&) {}

  void BeginElectron(const ElectronStart&) { electron_ = 0.0; }
  void Step(const StepView& s) {
    if (!s.startedInside) return;
    const double dx = s.end.x - s.start.x, dy = s.end.y - s.start.y, dz = s.end.z - s.start.z;
    electron_ += std::sqrt(dx * dx + dy * dy + dz * dz) * 1000.0;
  }
  void EndElectron(const ElectronEnd&) { pathNm_.Add(electron_); }
  void Add(const PathInsideRecorder& o) { pathNm_.Merge(o.pathNm_); }

  void Summarise(Json& summary, const OutputContext&, const FateCounts& fates) const {
    summary["mean_path_inside_nm"] = fates.electrons ? pathNm_.Value() / static_cast<double>(fates.electrons) : 0.0;
  }
  void WritePart(Json& part, const OutputContext&) const { part["sums"]["path_inside_nm"] = pathNm_.Exact().Hex(); }
  void ReadPart(const Field& part, const OutputContext&) { pathNm_.Restore(part["sums"]["path_inside_nm"].Sum()); }
  void CheckPart(const PartBounds&) const {
    if (!pathNm_.Exact().Valid() || pathNm_.Value() < 0) throw BadField("part.sums.path_inside_nm", "not a length");
  }

private:
  double electron_ = 0.0;
  BlockSum pathNm_;
};
