#pragma once
// Where the beam's energy went, beside what was left in the sample: carried
// away by the electrons of each fate that leaves the box (a missed one keeps
// the beam energy), and kept by those still going inside at the step limit.
#include <nlohmann/json.hpp>
#include "records/partField.h"
#include "records/recorderContext.h"
#include "sim/experiment.h"

class EnergyBalanceRecorder {
public:
  using Json = nlohmann::ordered_json;
  explicit EnergyBalanceRecorder(const Experiment&) {}

  void EndElectron(const ElectronEnd& e) {
    const double kev = e.report.energiaFinale;
    switch (e.fate) {
      case ElectronFate::backscattered: sums_[backscattered].Add(kev); break;
      case ElectronFate::transmitted: sums_[transmitted].Add(kev); break;
      case ElectronFate::side: sums_[side].Add(kev); break;
      case ElectronFate::missed: sums_[missed].Add(e.beamKev); break;
      case ElectronFate::absorbed:
        if (kev >= energiaMinima) sums_[atLimit].Add(kev);
        break;
    }
  }
  void Add(const EnergyBalanceRecorder& o) {
    for (int i = 0; i < kinds; ++i) sums_[i].Merge(o.sums_[i]);
  }

  void Summarise(Json& summary, const OutputContext& c, const FateCounts& fates) const;
  void WritePart(Json& part, const OutputContext&) const;
  void ReadPart(const Field& part, const OutputContext&);
  void CheckPart(const PartBounds& b) const;

  double BackscatteredKev() const { return sums_[backscattered].Value(); }
  // Every kind together: the energy the electrons did not leave in the sample.
  double CarriedKev() const {
    SommaEsatta all;
    for (const BlockSum& s : sums_) all.Add(s.Exact());
    return all.Value();
  }

private:
  // The kinds of energy carried, in the order the part file and the summary list them.
  enum Kind { backscattered, transmitted, side, missed, atLimit, kinds };
  BlockSum sums_[kinds];
};
