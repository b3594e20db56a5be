#include "sample/nistTable.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include "sample/dataFileText.h"

std::string NistTableFile(int z) {
  char name[32];
  std::snprintf(name, sizeof name, "ini/nist/E%02d.D64", z);
  return name;
}

namespace {
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The numbers of `text` in order into `v`; the reason when it holds anything else.
std::string Numbers(const std::string& text, double* v) {
  int n = 0;
  for (size_t p = 0; p < text.size();) {
    if (Blank(text[p])) {
      ++p;
      continue;
    }
    size_t q = p;
    while (q < text.size() && !Blank(text[q])) ++q;
    double x = 0;
    const auto r = std::from_chars(text.data() + p, text.data() + q, x);
    if (r.ec != std::errc() || r.ptr != text.data() + q)
      return "not a number at byte " + std::to_string(p) + ": '" + text.substr(p, std::min<size_t>(q - p, 16)) + "'";
    if (!std::isfinite(x)) return "number " + std::to_string(n + 1) + " is not finite";
    if (n == nistNumbers) return "more than " + std::to_string(nistNumbers) + " numbers";
    v[n++] = x;
    p = q;
  }
  if (n < nistNumbers) return std::to_string(n) + " numbers, not " + std::to_string(nistNumbers);
  return "";
}

// One energy's block into the table; the reason when it is unsound.
std::string Block(const double* block, int j, NistTable& out) {
  const std::string at = "energy " + std::to_string(j + 1) + ": ";
  if (!(block[0] > 0)) return at + "the total cross section must be positive";
  out.totalA2[j] = block[0] * nistA2PerBohr2;
  const double* q = block + 1;
  if (q[0] != 0 || q[nistPointCount - 1] != 1) return at + "q must run from 0 to 1";
  for (int i = 0; i < nistPointCount; ++i) {
    if (i > 0 && !(q[i] >= q[i - 1])) return at + "q falls at point " + std::to_string(i);
    out.q[j][i] = q[i];
  }
  if (!(q[nistPointCount - 2] > 0)) return at + "q_199 must be above 0";
  return "";
}
}  // namespace

std::string ReadNistTable(const std::string& path, int z, NistTable& out) {
  std::string text;
  std::string bad = ReadDataFileText(path, nistTableMaxBytes, text);
  auto v = std::make_unique<double[]>(nistNumbers);
  if (bad.empty()) bad = Numbers(text, v.get());
  if (bad.empty() && v[0] != z) {
    char first[32];
    std::snprintf(first, sizeof first, "%g", v[0]);
    bad = "holds atomic number " + std::string(first) + ", not " + std::to_string(z);
  }
  for (int j = 0; bad.empty() && j < nistEnergyCount; ++j) bad = Block(v.get() + 1 + j * nistNumbersPerEnergy, j, out);
  return bad.empty() ? "" : "NIST table '" + path + "': " + bad;
}
