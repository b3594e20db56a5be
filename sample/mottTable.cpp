#include "sample/mottTable.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include "sample/dataFileText.h"
#include "sample/quoted.h"

std::string MottTableFile(int z) {
  char name[32];
  std::snprintf(name, sizeof name, "ini/mott/%02d.dat", z);
  return name;
}

namespace {
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The numbers of `text` in order into `v`; the reason when it holds anything else.
std::string Numbers(const std::string& text, double* v) {
  size_t end = text.size();
  if (end > 0 && text[end - 1] == '\x1a') --end;  // an old end-of-file mark
  int n = 0;
  for (size_t p = 0; p < end;) {
    if (Blank(text[p])) {
      ++p;
      continue;
    }
    size_t q = p;
    while (q < end && !Blank(text[q])) ++q;
    double x = 0;
    const auto r = std::from_chars(text.data() + p, text.data() + q, x);
    if (r.ec != std::errc() || r.ptr != text.data() + q)
      return "not a number at byte " + std::to_string(p) + ": " + Quoted(text.substr(p, std::min<size_t>(q - p, 16)));
    if (!std::isfinite(x)) return "number " + std::to_string(n + 1) + " is not finite";
    if (x < 0) return "number " + std::to_string(n + 1) + " is negative";
    if (n == mottNumbers) return "more than " + std::to_string(mottNumbers) + " numbers";
    v[n++] = x;
    p = q;
  }
  if (n < mottNumbers) return std::to_string(n) + " numbers, not " + std::to_string(mottNumbers);
  return "";
}

// The angular distribution over the whole sphere, as the model integrates it
// (sin theta f(theta), by trapezoids over the grid, times 2 pi): the angles
// are drawn from it, so it must be a positive finite number.
double AngularIntegral(const double* f) {
  double c = 0;
  for (int j = 0; j + 1 < mottAngleCount; ++j) {
    const double a = MottAngleDeg(j) * std::numbers::pi / 180.0, b = MottAngleDeg(j + 1) * std::numbers::pi / 180.0;
    c += (b - a) * std::numbers::pi * (std::sin(a) * f[j] + std::sin(b) * f[j + 1]);
  }
  return c;
}
}  // namespace

std::string ReadMottTable(const std::string& path, MottTable& out) {
  std::string text;
  std::string bad = ReadDataFileText(path, mottTableMaxBytes, text);
  auto v = std::make_unique<double[]>(mottNumbers);
  if (bad.empty()) bad = Numbers(text, v.get());
  for (int i = 0; bad.empty() && i < mottEnergyCount; ++i) {
    const double* block = v.get() + i * mottNumbersPerEnergy;
    for (int j = 0; j < mottAngleCount; ++j) out.dcsA2PerSr[i][j] = block[j];
    out.totalA2[i] = block[mottAngleCount];
    out.meanFreePathA[i] = block[mottAngleCount + 1];
    if (!(out.totalA2[i] > 0 && out.meanFreePathA[i] > 0))
      bad = "energy " + std::to_string(i + 1) + ": the total cross section and mean free path must be positive";
    else if (const double c = AngularIntegral(block); !(std::isfinite(c) && c > 0))
      bad = "energy " + std::to_string(i + 1) + ": the angular distribution does not integrate to a positive number";
  }
  return bad.empty() ? "" : "Mott table " + Quoted(path) + ": " + bad;
}
