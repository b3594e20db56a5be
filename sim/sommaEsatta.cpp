#include "sim/sommaEsatta.h"

std::string SommaEsatta::Hex() const {
  if (!valida_) return "nan";
  const unsigned __int128 u = static_cast<unsigned __int128>(v_);
  static const char digits[] = "0123456789abcdef";
  std::string s(32, '0');
  for (int i = 0; i < 32; ++i) s[31 - i] = digits[static_cast<unsigned>(u >> (4 * i)) & 15u];
  return s;
}

bool SommaEsatta::FromHex(const std::string& text, SommaEsatta& out) {
  out = SommaEsatta{};
  if (text == "nan") {
    out.valida_ = false;
    return true;
  }
  if (text.size() != 32) return false;
  unsigned __int128 u = 0;
  for (char c : text) {
    unsigned d;
    if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
    else return false;
    u = (u << 4) | d;
  }
  out.v_ = static_cast<__int128>(u);
  return true;
}
