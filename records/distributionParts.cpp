#include "records/distributionParts.h"
#include "records/recorderContext.h"

using Json = DistributionJson;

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

namespace {
// Bins declared under the keys lo, hi and bins, against the run's; `axis`
// names a map's axis ("rows", "cols") in refusals, "" for a histogram.
Histogram AxisFrom(const Field& f, const char* lo, const char* hi, const char* bins, const Histogram& layout,
                   const std::string& axis) {
  const uint64_t n = f[bins].Count();
  const double a = f[lo].Number(), b = f[hi].Number();
  if (n != static_cast<uint64_t>(layout.Bins()) || a != layout.Lo() || b != layout.Hi())
    throw BadField(f.path, (axis.empty() ? "" : axis + " ") + "bins other than the run's");
  if (n == 0 || n > 1000000 || !(a < b)) throw BadField(f.path, "a bad " + (axis.empty() ? "bin" : axis) + " layout");
  return Histogram(a, b, static_cast<int>(n));
}
}  // namespace

Histogram HistogramFrom(const Field& f, const Histogram& layout) {
  Histogram h = AxisFrom(f, "lo", "hi", "bins", layout, "");
  const Field counts = f["counts"];
  counts.Items(h.Bins());
  std::vector<uint64_t> values(static_cast<size_t>(h.Bins()));
  for (size_t i = 0; i < values.size(); ++i) {
    const Json& v = counts.j[i];
    values[i] = v.is_number_unsigned() ? v.get<uint64_t>() : counts.At(i).Count();
  }
  h.Restore(values, f["outside"].Count());
  return h;
}

EnergyMap MapFrom(const Field& f, const EnergyMap& layout) {
  const Histogram rows = AxisFrom(f, "rows", "rows_hi", "rows_bins", layout.Rows(), "rows");
  const Histogram cols = AxisFrom(f, "cols", "cols_hi", "cols_bins", layout.Cols(), "cols");
  const Field sums = f["sums"];
  const std::string& text = sums.Text();
  // The text's length bounds the cells before any is made.
  const uint64_t cells = static_cast<uint64_t>(rows.Bins()) * static_cast<uint64_t>(cols.Bins());
  if (text.size() != cells * 32)
    sums.Refuse("not " + std::to_string(rows.Bins()) + " x " + std::to_string(cols.Bins()) + " sums");
  EnergyMap m(rows, cols);
  for (size_t i = 0; i < m.Cells(); ++i) {
    SommaEsatta cell;
    if (!SommaEsatta::FromHex(text.substr(i * 32, 32), cell))
      sums.Refuse("cell " + std::to_string(i) + " is not an exact sum");
    m.Restore(i, cell);
  }
  m.RestoreOutside(f["outside"].Sum());
  return m;
}

Json Edges(const Histogram& h) {
  Json e = Json::array();
  for (int i = 0; i <= h.Bins(); ++i) e.push_back(h.Edge(i));
  return e;
}

Json EdgesAndCounts(const Histogram& h) { return {{"edges", Edges(h)}, {"counts", h.Counts()}}; }

void CheckHistogramCount(const Histogram& h, uint64_t count, const std::string& field) {
  uint64_t total = h.Outside();
  bool wraps = false;
  for (uint64_t c : h.Counts()) wraps = wraps || __builtin_add_overflow(total, c, &total);
  if (wraps || total != count)
    throw BadField(field, "counts (outside included) other than its " + std::to_string(count) + " electrons");
}

void CheckMapEnergy(const EnergyMap& m, uint64_t electrons, double energyKev, const std::string& field) {
  SommaEsatta total = m.ExactOutside();
  for (size_t i = 0; i < m.Cells(); ++i) {
    const SommaEsatta cell = m.ExactSum(i);
    if (!cell.Valid() || cell.Value() < 0)
      throw BadField(field + ".sums", "cell " + std::to_string(i) + " is negative or not a number");
    total.Add(cell);
  }
  CheckEnergySum(total, electrons, energyKev, field);
}
