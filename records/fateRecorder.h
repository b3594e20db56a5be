#pragma once
// The fate of every electron, and the steps it took.
#include <nlohmann/json.hpp>
#include "records/partField.h"
#include "records/recorderContext.h"
#include "sim/experiment.h"

class FateRecorder {
public:
  using Json = nlohmann::ordered_json;
  explicit FateRecorder(const Experiment&) {}

  void EndElectron(const ElectronEnd& e) {
    ++c_.electrons;
    ++c_.fate[static_cast<int>(e.fate)];
    c_.steps += static_cast<uint64_t>(e.report.ultimoPunto);
    c_.stepsInside += static_cast<uint64_t>(e.report.passiDentro);
    c_.warnings += e.stillGoing ? 1 : 0;
  }
  void Add(const FateRecorder& o);

  void Summarise(Json& summary, const OutputContext&, const FateCounts&) const;
  void WritePart(Json& part, const OutputContext&) const;
  void ReadPart(const Field& part, const OutputContext&);
  void CheckPart(const PartBounds& b) const;

  const FateCounts& Counts() const { return c_; }

private:
  FateCounts c_;
};
