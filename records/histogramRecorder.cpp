#include "records/histogramRecorder.h"

void HistogramRecorder::WriteDistributions(Json& file) const {
  file[key_] = EdgesAndCounts(h_);
  file["units"][key_] = unit_;
  // Counted apart: values outside the bins' range (none for a sound run).
  if (saysOutside_) file["outside"][key_] = h_.Outside();
}

DepositSites::Site DepositSites::Of(const StepView& s) const {
  const double p[3] = {s.start.x, s.start.y, s.start.z};
  const double d[3] = {s.end.x - s.start.x, s.end.y - s.start.y, s.end.z - s.start.z};
  double t = 0.5;
  if (!s.endsInside) {
    // The fraction of the step from its start (inside) to the box's faces.
    double inside = 1.0;
    for (int i = 0; i < 3; ++i) {
      if (d[i] > 0) inside = std::fmin(inside, (hi_[i] - p[i]) / d[i]);
      else if (d[i] < 0) inside = std::fmin(inside, (lo_[i] - p[i]) / d[i]);
    }
    t = 0.5 * (inside > 0 ? inside : 0.0);
  }
  return At(p[0] + t * d[0], p[1] + t * d[1]);
}
