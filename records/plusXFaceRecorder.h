#pragma once
// The +x face counters: the steps that start inside the sample below the
// plane x = xMax and end on or beyond it, and the energies left after them.
#include <nlohmann/json.hpp>
#include "records/partField.h"
#include "records/recorderContext.h"
#include "sim/experiment.h"

// The plane of the +x face, um: the sample's centre plus half its size.
inline double PlusXFaceUm(const _Campione& s) { return s.centroX + s.dimX / 2; }
// A step reaches the +x face: it starts inside below the plane and ends on or beyond it.
inline bool ReachesPlusXFace(const StepView& s, double xMaxUm) {
  return s.startedInside && s.start.x < xMaxUm && s.end.x >= xMaxUm;
}

class PlusXFaceRecorder {
public:
  using Json = nlohmann::ordered_json;
  explicit PlusXFaceRecorder(const Experiment& x) : xMax_(PlusXFaceUm(x.sample)) {}

  void Step(const StepView& s) {
    if (ReachesPlusXFace(s, xMax_)) {
      energyKev_.Add(s.energyAfterKev);
      ++electrons_;
    }
  }
  void Add(const PlusXFaceRecorder& o) {
    energyKev_.Merge(o.energyKev_);
    electrons_ += o.electrons_;
  }

  void Summarise(Json& summary, const OutputContext&, const FateCounts&) const;
  void WritePart(Json& part, const OutputContext&) const;
  void ReadPart(const Field& part, const OutputContext&);
  void CheckPart(const PartBounds& b) const;

  uint64_t Electrons() const { return electrons_; }
  double EnergyKev() const { return energyKev_.Value(); }

private:
  double xMax_;
  BlockSum energyKev_;
  uint64_t electrons_ = 0;
};
