#include "sample/formulaMaterial.h"
#include <charconv>
#include <cmath>

namespace {
constexpr size_t maxTextChars = 200;
constexpr long maxAtomsPerElement = 1000000;
constexpr double maxDensityGcm3 = 100;
constexpr double fractionTolerance = 1e-3;

// A whole text as a finite double, else NaN.
double Number(const std::string& t) {
  double v = std::nan("");
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return std::nan("");
  return v;
}

int IndexOf(const FormulaMaterial& f, int z) {
  for (int i = 0; i < f.count; ++i)
    if (f.z[i] == z) return i;
  return -1;
}

std::string Add(FormulaMaterial& f, int z, double amount) {
  if (const int i = IndexOf(f, z); i >= 0) {
    if (f.byMass) return "element " + std::to_string(z) + " is given twice";
    f.amount[i] += amount;
    return "";
  }
  if (f.count == maxCostituenti) return "more than " + std::to_string(maxCostituenti) + " elements";
  f.z[f.count] = z, f.amount[f.count] = amount, ++f.count;
  return "";
}

std::string Symbol(const std::string& s, SymbolLookup lookup, const void* context, int& z) {
  z = s.empty() ? 0 : lookup(s, context);
  return z > 0 ? "" : (s.empty() ? "a part without an element symbol" : "\"" + s + "\" is not an element symbol of the table");
}

// "Al=0.241+Fe=0.759"
std::string Fractions(const std::string& body, SymbolLookup lookup, const void* context, FormulaMaterial& f) {
  f.byMass = true;
  double sum = 0;
  for (size_t at = 0; at <= body.size();) {
    size_t end = body.find('+', at);
    if (end == std::string::npos) end = body.size();
    const std::string part = body.substr(at, end - at);
    const size_t eq = part.find('=');
    if (eq == std::string::npos) return "\"" + part + "\": a part is an element symbol, '=' and its mass fraction";
    int z = 0;
    if (std::string bad = Symbol(part.substr(0, eq), lookup, context, z); !bad.empty()) return bad;
    const double w = Number(part.substr(eq + 1));
    if (std::isnan(w)) return "\"" + part + "\": the mass fraction is not a number";
    if (!(w > 0)) return "\"" + part + "\": a mass fraction must be positive";
    if (std::string bad = Add(f, z, w); !bad.empty()) return bad;
    sum += w;
    at = end + 1;
  }
  if (!(std::fabs(sum - 1) <= fractionTolerance)) return "the mass fractions add up to " + std::to_string(sum) + ", not 1";
  return "";
}

// "Al2O3": symbols, each with an optional whole number of atoms.
std::string Formula(const std::string& body, SymbolLookup lookup, const void* context, FormulaMaterial& f) {
  size_t i = 0;
  while (i < body.size()) {
    if (!(body[i] >= 'A' && body[i] <= 'Z')) return "unexpected '" + body.substr(i, 1) + "': a formula is symbols and counts";
    size_t end = i + 1;
    if (end < body.size() && body[end] >= 'a' && body[end] <= 'z') ++end;
    int z = 0;
    if (std::string bad = Symbol(body.substr(i, end - i), lookup, context, z); !bad.empty()) return bad;
    long n = 1;
    if (end < body.size() && body[end] >= '0' && body[end] <= '9') {
      n = 0;
      for (; end < body.size() && body[end] >= '0' && body[end] <= '9'; ++end)
        n = std::min(n * 10 + (body[end] - '0'), maxAtomsPerElement + 1);
      if (n == 0) return "\"" + body.substr(i, end - i) + "\": zero atoms";
      if (n > maxAtomsPerElement) return "more than " + std::to_string(maxAtomsPerElement) + " atoms of one element";
    }
    if (std::string bad = Add(f, z, static_cast<double>(n)); !bad.empty()) return bad;
    i = end;
  }
  return "";
}

std::string Density(const std::string& text, FormulaMaterial& f) {
  f.densityGcm3 = Number(text);
  if (f.densityGcm3 > 0 && f.densityGcm3 <= maxDensityGcm3) return "";
  return "the density after '@' must be a number of g/cm3 above 0 and at most 100";
}

std::string Gases(const FormulaMaterial& f) {
  if (f.densityGcm3 > 0) return "";
  for (int i = 0; i < f.count; ++i)
    if (GasElement(f.z[i]))
      return "element " + std::to_string(f.z[i]) +
             " is a gas in the element table: give the material's density after '@' (g/cm3), as in Al2O3@3.98";
  return "";
}

}  // namespace

bool GasElement(int z) {
  // H, He, N, O, F, Ne, Cl, Ar, Kr, Xe, Rn: the table gives their liquids' density.
  for (int gas : {1, 2, 7, 8, 9, 10, 17, 18, 36, 54, 86})
    if (z == gas) return true;
  return false;
}

std::string ParseFormulaMaterial(const std::string& text, SymbolLookup lookup, const void* context,
                                 FormulaMaterial& out) {
  if (text.size() > maxTextChars) return "longer than " + std::to_string(maxTextChars) + " characters";
  FormulaMaterial f;
  const size_t at = text.find('@');
  const std::string body = text.substr(0, at);
  if (at != std::string::npos)
    if (std::string bad = Density(text.substr(at + 1), f); !bad.empty()) return bad;
  if (body.empty()) return "an empty formula";
  const bool byMass = body.find('=') != std::string::npos;
  if (std::string bad = byMass ? Fractions(body, lookup, context, f) : Formula(body, lookup, context, f); !bad.empty())
    return bad;
  if (std::string bad = Gases(f); !bad.empty()) return bad;
  out = f;
  return "";
}
