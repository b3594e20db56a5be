#include "records/fateRecorder.h"
#include <cmath>
#include <limits>

namespace {
constexpr double null = std::numeric_limits<double>::quiet_NaN();

double Ratio(double part, uint64_t whole) { return whole == 0 ? null : part / static_cast<double>(whole); }

// Binomial standard error of a fraction p of n electrons.
double StandardError(double p, uint64_t n) {
  return n == 0 ? null : std::sqrt(p * (1.0 - p) / static_cast<double>(n));
}

constexpr const char* kFateKeys[fateCount] = {"missed", "absorbed", "backscattered", "transmitted", "side"};
}  // namespace

void FateRecorder::Add(const FateRecorder& o) {
  c_.electrons += o.c_.electrons;
  for (int i = 0; i < fateCount; ++i) c_.fate[i] += o.c_.fate[i];
  c_.steps += o.c_.steps;
  c_.stepsInside += o.c_.stepsInside;
  c_.warnings += o.c_.warnings;
}

void FateRecorder::Summarise(Json& j, const OutputContext&, const FateCounts&) const {
  const uint64_t n = c_.electrons;
  const double eta = Ratio(static_cast<double>(c_.Of(ElectronFate::backscattered)), n);
  const double tau = Ratio(static_cast<double>(c_.Of(ElectronFate::transmitted)), n);
  j["electrons"] = n;
  for (int i = 0; i < fateCount; ++i) j[kFateKeys[i]] = c_.fate[i];
  j["backscatter_coefficient"] = eta;
  j["backscatter_coefficient_stderr"] = StandardError(eta, n);
  j["transmission_coefficient"] = tau;
  j["transmission_coefficient_stderr"] = StandardError(tau, n);
  j["mean_steps"] = Ratio(static_cast<double>(c_.steps), n);
  j["mean_steps_inside"] = Ratio(static_cast<double>(c_.stepsInside), n);
  j["warnings"] = c_.warnings;  // electrons still inside with energy left at the step limit
}

void FateRecorder::WritePart(Json& part, const OutputContext&) const {
  Json& counts = part["counts"];
  counts["electrons"] = c_.electrons;
  counts["fate"] = c_.fate;
  counts["steps"] = c_.steps;
  counts["steps_inside"] = c_.stepsInside;
  counts["warnings"] = c_.warnings;
}

void FateRecorder::ReadPart(const Field& part, const OutputContext&) {
  const Field c = part["counts"];
  c_.electrons = c["electrons"].Count();
  const Field fate = c["fate"];
  fate.Items(fateCount);
  for (int i = 0; i < fateCount; ++i) c_.fate[i] = fate.At(static_cast<size_t>(i)).Count();
  c_.steps = c["steps"].Count();
  c_.stepsInside = c["steps_inside"].Count();
  c_.warnings = c["warnings"].Count();
}

void FateRecorder::CheckPart(const PartBounds& b) const {
  if (c_.electrons != b.electrons)
    throw BadField("part.counts.electrons", std::to_string(c_.electrons) + ", not the " + std::to_string(b.electrons) +
                                                " electrons of its blocks");
  uint64_t fates = 0;
  for (uint64_t f : c_.fate)
    if (__builtin_add_overflow(fates, f, &fates)) throw BadField("part.counts.fate", "beyond any run");
  if (fates != b.electrons)
    throw BadField("part.counts.fate", "adds up to " + std::to_string(fates) + ", not its electrons");
  // Every electron stores at most the step limit's points, one step per point.
  if (c_.steps > b.electrons * static_cast<uint64_t>(b.maxSteps))
    throw BadField("part.counts.steps", "more than the step limit allows");
  if (c_.stepsInside > c_.steps) throw BadField("part.counts.steps_inside", "more than its steps");
  if (c_.warnings > c_.Of(ElectronFate::absorbed))
    throw BadField("part.counts.warnings", "more than its absorbed electrons");
}
