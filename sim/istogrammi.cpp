#include "sim/istogrammi.h"
#include <cmath>
#include <limits>

void Histogram::Merge(const Histogram& o) {
  for (size_t i = 0; i < counts_.size() && i < o.counts_.size(); ++i) counts_[i] += o.counts_[i];
  outside_ += o.outside_;
}

uint64_t Histogram::Total() const {
  uint64_t t = 0;
  for (uint64_t c : counts_) t += c;
  return t;
}

double Histogram::Quantile(double q) const {
  const uint64_t total = Total();
  if (total == 0) return std::numeric_limits<double>::quiet_NaN();
  const double target = q * static_cast<double>(total);
  double below = 0;
  for (int i = 0; i < Bins(); ++i) {
    const double c = static_cast<double>(counts_[i]);
    if (c > 0 && below + c >= target) return Edge(i) + (Edge(i + 1) - Edge(i)) * ((target - below) / c);
    below += c;
  }
  return hi_;
}

void EnergyMap::Merge(const EnergyMap& o) {
  for (size_t i = 0; i < merged_.size() && i < o.sums_.size(); ++i) {
    merged_[i].Add(o.merged_[i]);
    merged_[i].Add(o.sums_[i]);
  }
  mergedOutside_.Add(o.mergedOutside_);
  mergedOutside_.Add(o.outside_);
}

double EnergyMap::RowSum(int r) const {
  double s = 0;
  for (int c = 0; c < cols_.Bins(); ++c) s += Sum(r, c);
  return s;
}

double EnergyMap::Total() const {
  SommaEsatta merged;
  for (const SommaEsatta& m : merged_) merged.Add(m);
  double s = merged.Value();
  for (double v : sums_) s += v;
  return s;
}

double DepthNm(const _Campione& c, double y) { return (c.yMax - y) * 1000.0; }

double RadiusNm(double x, double z, double xAsse, double zAsse) {
  const double dx = x - xAsse, dz = z - zAsse;
  return std::sqrt(dx * dx + dz * dz) * 1000.0;
}

Histograms Histograms::For(const _Campione& c, double xAsse, double zAsse) {
  // Ranges from the same arithmetic as the values, so that no point of the
  // box falls outside them by a rounding.
  const double depth = DepthNm(c, c.yMin);
  double radius = 0;
  for (double x : {c.xMin, c.xMax})
    for (double z : {c.zMin, c.zMax}) radius = std::fmax(radius, RadiusNm(x, z, xAsse, zAsse));
  const double x0 = c.xMin * 1000.0, x1 = c.xMax * 1000.0;
  Histograms h;
  h.backscatteredEnergy = Histogram(0.0, 1.0, 100);
  h.transmittedEnergy = Histogram(0.0, 1.0, 100);
  h.backscatteredAngle = Histogram(0.0, 90.0, 90);
  h.maxDepth = Histogram(0.0, depth, 100);
  h.stopDepth = Histogram(0.0, depth, 100);
  h.stopRadius = Histogram(0.0, radius, 100);
  h.depositDepth = EnergyMap(Histogram(0.0, depth, 100), Histogram(x0, x1, 1));
  h.depositMap = EnergyMap(Histogram(0.0, depth, 100), Histogram(x0, x1, 100));
  return h;
}

void Histograms::Merge(const Histograms& o) {
  backscatteredEnergy.Merge(o.backscatteredEnergy);
  transmittedEnergy.Merge(o.transmittedEnergy);
  backscatteredAngle.Merge(o.backscatteredAngle);
  maxDepth.Merge(o.maxDepth);
  stopDepth.Merge(o.stopDepth);
  stopRadius.Merge(o.stopRadius);
  depositDepth.Merge(o.depositDepth);
  depositMap.Merge(o.depositMap);
}
