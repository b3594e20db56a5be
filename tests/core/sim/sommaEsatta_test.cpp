// Exact sums: the same bits in any order, and never a wrapped value.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/sommaEsatta.h"

namespace {

SommaEsatta FromHex(const char* text) {
  SommaEsatta s;
  EXPECT_TRUE(SommaEsatta::FromHex(text, s)) << text;
  return s;
}

TEST(SommaEsatta, OrderOfTheAdditionsDoesNotMatter) {
  const double terms[] = {1e-3, 12345.678, 0.1, 999.999, 3.0e-7, 20.0};
  SommaEsatta forward, backward, grouped, half;
  for (double t : terms) forward.Add(t);
  for (int i = 5; i >= 0; --i) backward.Add(terms[i]);
  for (int i = 0; i < 3; ++i) half.Add(terms[i]);
  for (int i = 3; i < 6; ++i) grouped.Add(terms[i]);
  grouped.Add(half);
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(forward, grouped);
  SommaEsatta back;
  ASSERT_TRUE(SommaEsatta::FromHex(forward.Hex(), back));
  EXPECT_EQ(back, forward);
}

// Past the 128-bit range a sum would come back as a plausible number of the
// other sign: it becomes not a number instead, however it got there.
TEST(SommaEsatta, ASumThatWouldWrapIsNotANumber) {
  const char* top = "7fffffffffffffffffffffffffffffff";  // just below 2^63
  const char* bottom = "80000000000000000000000000000000";  // -2^63
  struct Case {
    const char* what;
    SommaEsatta a;
    SommaEsatta b;
    bool valid;
  } cases[] = {
      {"top plus top", FromHex(top), FromHex(top), false},
      {"top plus one unit", FromHex(top), FromHex("00000000000000000000000000000001"), false},
      {"bottom plus minus one unit", FromHex(bottom), FromHex("ffffffffffffffffffffffffffffffff"), false},
      {"top plus bottom", FromHex(top), FromHex(bottom), true},
      {"top plus nothing", FromHex(top), SommaEsatta{}, true},
  };
  for (Case& c : cases) {
    c.a.Add(c.b);
    EXPECT_EQ(c.a.Valid(), c.valid) << c.what;
    EXPECT_EQ(std::isnan(c.a.Value()), !c.valid) << c.what;
    if (!c.valid) {
      EXPECT_EQ(c.a.Hex(), "nan") << c.what;
    }
  }

  // Terms each within range, their running sum not: 2^62 keV at most per term.
  SommaEsatta running;
  const double largest = std::nextafter(0x1p62, 0.0);
  running.Add(largest);
  running.Add(largest);
  EXPECT_TRUE(running.Valid());  // just below 2^63
  running.Add(largest);
  EXPECT_FALSE(running.Valid());
  running.Add(-largest);  // once lost, the sum stays lost
  EXPECT_FALSE(running.Valid());

  SommaEsatta single;
  single.Add(0x1p62);
  EXPECT_FALSE(single.Valid());
  SommaEsatta notFinite;
  notFinite.Add(std::nan(""));
  EXPECT_FALSE(notFinite.Valid());
}

}  // namespace
