#include "sample/akString.h"
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

void _AkString::SetValue(const wxString& line) {
  if (!line.empty() && line[0] == '#') {
    stringa = " ";
    valida = false;
  } else {
    stringa = line;
    valida = true;
  }
}

wxString _AkString::Estrai2S(int n) const {
  if (n < 1) return wxString();
  int campo = 1;
  size_t inizio = 0;
  const size_t lunghezza = stringa.length();
  for (size_t i = 0; i < lunghezza; ++i) {
    if (stringa[i] != ';') continue;
    if (campo == n) return stringa.Mid(inizio, i - inizio);
    ++campo;
    inizio = i + 1;
  }
  return campo == n ? stringa.Mid(inizio) : wxString();
}

namespace {
// Length of the longest beginning of t that is a decimal number:
// sign, digits, optional fraction, optional exponent.
size_t LunghezzaNumero(const std::string& t, size_t i) {
  auto cifre = [&](size_t j) {
    while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
    return j;
  };
  const size_t inizio = i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t j = cifre(i);
  bool haCifre = j > i;
  if (j < t.size() && t[j] == '.') {
    const size_t k = cifre(j + 1);
    if (k > j + 1 || haCifre) {
      haCifre = haCifre || k > j + 1;
      j = k;
    }
  }
  if (!haCifre) return 0;
  if (j < t.size() && (t[j] == 'e' || t[j] == 'E')) {
    size_t k = j + 1;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    const size_t fineEsponente = cifre(k);
    if (fineEsponente > k) j = fineEsponente;
  }
  return j - inizio;
}
}  // namespace

// A field without a number, or with one beyond the range of a double, reads as 0.
double _AkString::Estrai2F(int n) const {
  const std::string t = Estrai2S(n).utf8_string();
  size_t i = 0;
  while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
  const size_t lunghezza = LunghezzaNumero(t, i);
  if (lunghezza == 0) return 0.0;
  size_t primo = i;
  if (t[primo] == '+') ++primo;  // from_chars takes no plus sign
  double valore = 0.0;
  const auto esito = std::from_chars(t.data() + primo, t.data() + i + lunghezza, valore);
  if (esito.ec != std::errc() || !std::isfinite(valore)) return 0.0;
  return valore;
}

int TroncaIntero(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}
