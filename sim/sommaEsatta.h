#pragma once
// A sum of doubles whose result does not depend on the order or grouping of
// the additions: each term is held in fixed point, in units of 2^-64, in 128
// bits. Blocks, threads, shards and ranks can then add their parts in any
// order and get the same bits. Terms are truncated below 2^-64 (about 5e-20);
// a term that is not finite or beyond 2^62, or a sum that would pass the
// 128-bit range (2^63 in magnitude), makes the sum not a number.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

class SommaEsatta {
public:
  void Add(double x) {
    if (!std::isfinite(x) || std::fabs(x) >= 0x1p62) return Invalidate();
    Accumulate(static_cast<__int128>(std::ldexp(x, 64)));
  }
  void Add(const SommaEsatta& o) {
    if (!o.valida_) Invalidate();
    else Accumulate(o.v_);
  }
  bool Valid() const { return valida_; }
  double Value() const {
    return valida_ ? std::ldexp(static_cast<double>(v_), -64) : std::numeric_limits<double>::quiet_NaN();
  }
  bool operator==(const SommaEsatta& o) const { return v_ == o.v_ && valida_ == o.valida_; }

  // As text for files: 32 hexadecimal digits of the two's complement, or "nan".
  std::string Hex() const;
  static bool FromHex(const std::string& text, SommaEsatta& out);

private:
  __int128 v_ = 0;
  void Accumulate(__int128 term) {
    // A sum that wraps would come back as a plausible number: it is refused instead.
    if (valida_ && __builtin_add_overflow(v_, term, &v_)) Invalidate();
  }
  void Invalidate() { v_ = 0, valida_ = false; }
  bool valida_ = true;
};

// A sum of keV filled in double, term after term, within one block of
// electrons, and added exactly to other blocks' (SommaEsatta): a block's own
// sum keeps the bits of plain addition, the run's total does not depend on
// how blocks, shards or ranks are grouped.
class BlockSum {
public:
  void Add(double kev) { open_ += kev; }
  void Merge(const BlockSum& o) {
    closed_.Add(o.closed_);
    closed_.Add(o.open_);
  }
  // The whole sum, exactly (for part files), and where one read back goes.
  SommaEsatta Exact() const {
    SommaEsatta s = closed_;
    s.Add(open_);
    return s;
  }
  void Restore(const SommaEsatta& s) { closed_ = s, open_ = 0.0; }
  // The added blocks' exact sum and this block's own, as one double.
  double Value() const { return closed_.Value() + open_; }

private:
  double open_ = 0.0;
  SommaEsatta closed_;
};
