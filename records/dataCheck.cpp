#include "records/dataCheck.h"
#include <cmath>
#include <cstdio>
#include "sample/fileRegolare.h"

namespace {
bool Positive(double v) { return std::isfinite(v) && v > 0; }

std::string Number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Why a data file is not read, or empty when it can be.
std::string Unreadable(const std::string& path, std::int64_t maxBytes) {
  switch (StatoDelFileDati(path.c_str(), maxBytes)) {
    case StatoFileDati::nonRegolare: return "is not a regular file";
    case StatoFileDati::troppoGrande: return "is larger than " + std::to_string(maxBytes >> 10) + " KiB";
    default: return "";
  }
}
}  // namespace

std::string CheckTableRead(int recordsRead, const std::string& path, const char* what) {
  const std::string table = "the " + std::string(what) + " table '" + path + "'";
  if (std::string why = Unreadable(path, massimoByteTabella); !why.empty()) return table + " " + why;
  if (recordsRead < 0) return "cannot read " + table;
  if (recordsRead == 0) return "the " + std::string(what) + " table '" + path + "' holds no records";
  return "";
}

std::string CheckOptionalDataFile(const std::string& path, std::int64_t maxBytes) {
  const std::string why = Unreadable(path, maxBytes);
  return why.empty() ? "" : "'" + path + "' " + why;
}

std::string CheckElement(const _Atomi& a, int z, bool needDensity, const std::string& path) {
  const std::string record = "'" + path + "', record " + std::to_string(z);
  if (!NumeroAtomicoValido(z)) return "no element " + std::to_string(z);
  if (a.numeroAtomico[z] != z)
    return record + ": holds atomic number " + std::to_string(a.numeroAtomico[z]) + ", not " + std::to_string(z) +
           " (a missing or extra line shifts the table)";
  if (!Positive(a.pesoAtomico[z])) return record + ": atomic weight " + Number(a.pesoAtomico[z]) + " is not positive";
  if (needDensity && !Positive(a.densita[z])) return record + ": density " + Number(a.densita[z]) + " is not positive";
  return "";
}

std::string CheckCompound(const _Composti& k, int c, const _Atomi& a, const std::string& compoundPath,
                          const std::string& elementPath) {
  const std::string record = "'" + compoundPath + "', record " + std::to_string(c + 1) + " (code " +
                             std::to_string(k.codice[c]) + ")";
  if (k.numeroElementi[c] <= 0) return record + ": the compound has no elements";
  if (!Positive(k.densita[c])) return record + ": density " + Number(k.densita[c]) + " is not positive";
  for (int e = 0; e < k.numeroElementi[c] && e < maxElementiComposto; ++e)
    if (std::string bad = CheckElement(a, k.zElemento[e][c], false, elementPath); !bad.empty()) return bad;
  return "";
}

std::string CheckSample(const _Campione& s) {
  if (s.totaleAtomi <= 0) return "the sample has no constituents";
  if (!Positive(s.densitaMedia)) return "the sample's density " + Number(s.densitaMedia) + " is not positive";
  if (!Positive(s.pesoAtomicoMedio))
    return "the sample's mean atomic weight " + Number(s.pesoAtomicoMedio) + " is not positive";
  if (!Positive(s.numeroAtomicoMedio))
    return "the sample's mean atomic number " + Number(s.numeroAtomicoMedio) + " is not positive";
  return "";
}
