#pragma once
#include <cstdint>

// 32-bit Mersenne Twister (MT19937). The state is class-wide: every instance
// draws from the one sequence.
class MTRand_int32 {
public:
  MTRand_int32();
  explicit MTRand_int32(uint32_t s);
  MTRand_int32(const uint32_t* keys, int count);
  virtual ~MTRand_int32() {}

  void seed(uint32_t s);
  void seed(const uint32_t* keys, int count);
  uint32_t rand_int32();
  uint32_t operator()() { return rand_int32(); }

private:
  static constexpr int n = 624;
  static constexpr int m = 397;
  static uint32_t state[n];
  static int p;
  static bool init;

  static uint32_t twiddle(uint32_t u, uint32_t v) {
    return (((u & 0x80000000UL) | (v & 0x7fffffffUL)) >> 1) ^ ((v & 1UL) ? 0x9908b0dfUL : 0x0UL);
  }
  void gen_state();
};

inline uint32_t MTRand_int32::rand_int32() {
  if (p == n) gen_state();
  uint32_t x = state[p++];
  x ^= (x >> 11);
  x ^= (x << 7) & 0x9d2c5680UL;
  x ^= (x << 15) & 0xefc60000UL;
  return x ^ (x >> 18);
}
