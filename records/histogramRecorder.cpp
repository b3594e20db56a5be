#include "records/histogramRecorder.h"

void HistogramRecorder::WriteDistributions(Json& file) const {
  file[key_] = EdgesAndCounts(h_);
  file["units"][key_] = unit_;
  // Counted apart: values outside the bins' range (none for a sound run).
  if (saysOutside_) file["outside"][key_] = h_.Outside();
}

double DepositSites::PartInside(const StepView& s) const {
  const double p[3] = {s.start.x, s.start.y, s.start.z};
  const double d[3] = {s.end.x - s.start.x, s.end.y - s.start.y, s.end.z - s.start.z};
  double t = 1.0;
  for (int i = 0; i < 3; ++i) {
    if (d[i] > 0) t = std::fmin(t, (hi_[i] - p[i]) / d[i]);
    else if (d[i] < 0) t = std::fmin(t, (lo_[i] - p[i]) / d[i]);
  }
  return t > 0 ? t : 0.0;
}
