#pragma once
// A sum of doubles whose result does not depend on the order or grouping of
// the additions: each term is held in fixed point, in units of 2^-64, in 128
// bits. Blocks, threads, shards and ranks can then add their parts in any
// order and get the same bits. Terms are truncated below 2^-64 (about 5e-20);
// a term that is not finite or beyond 2^62 makes the sum not a number.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

class SommaEsatta {
public:
  void Add(double x) {
    if (!std::isfinite(x) || std::fabs(x) >= 0x1p62) {
      valida_ = false;
      return;
    }
    v_ += static_cast<__int128>(std::ldexp(x, 64));
  }
  void Add(const SommaEsatta& o) {
    v_ += o.v_;
    valida_ = valida_ && o.valida_;
  }
  double Value() const {
    return valida_ ? std::ldexp(static_cast<double>(v_), -64) : std::numeric_limits<double>::quiet_NaN();
  }
  bool operator==(const SommaEsatta& o) const { return v_ == o.v_ && valida_ == o.valida_; }

  // As text for files: 32 hexadecimal digits of the two's complement, or "nan".
  std::string Hex() const;
  static bool FromHex(const std::string& text, SommaEsatta& out);

private:
  __int128 v_ = 0;
  bool valida_ = true;
};
