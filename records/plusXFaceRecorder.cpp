#include "records/plusXFaceRecorder.h"
#include <limits>

void PlusXFaceRecorder::Summarise(Json& j, const OutputContext&, const FateCounts&) const {
  const double energy = energyKev_.Value();
  j["counterElettroni"] = electrons_;
  j["counterEnergia"] = energy;
  j["energiaMedia"] =
      electrons_ == 0 ? std::numeric_limits<double>::quiet_NaN() : energy / static_cast<double>(electrons_);
}

void PlusXFaceRecorder::WritePart(Json& part, const OutputContext&) const {
  part["counts"]["counter_elettroni"] = electrons_;
  part["sums"]["counter_energia"] = energyKev_.Exact().Hex();
}

void PlusXFaceRecorder::ReadPart(const Field& part, const OutputContext&) {
  electrons_ = part["counts"]["counter_elettroni"].Count();
  energyKev_.Restore(part["sums"]["counter_energia"].Sum());
}

void PlusXFaceRecorder::CheckPart(const PartBounds& b) const {
  // The counters count a step each.
  if (electrons_ > b.fates.steps) throw BadField("part.counts.counter_elettroni", "more than its steps");
  CheckEnergySum(energyKev_.Exact(), electrons_, b.energyKev, "part.sums.counter_energia");
}
