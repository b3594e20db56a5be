// Reading a material's formula or mass fractions: what is accepted, and each
// kind of bad text refused with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "sample/formulaMaterial.h"

namespace {

// A few symbols, enough to tell Co from C and O.
int Lookup(const std::string& s, const void*) {
  const struct {
    const char* symbol;
    int z;
  } known[] = {{"H", 1}, {"C", 6}, {"N", 7}, {"O", 8}, {"Al", 13}, {"Si", 14}, {"S", 16},
               {"Fe", 26}, {"Co", 27}, {"Cu", 29}, {"Au", 79}};
  for (const auto& k : known)
    if (s == k.symbol) return k.z;
  return 0;
}

struct Good {
  const char* text;
  bool byMass;
  std::vector<int> z;
  std::vector<double> amount;
  double density;
};

TEST(FormulaMaterial, ReadsFormulasAndFractions) {
  const Good cases[] = {
      {"FeS2", false, {26, 16}, {1, 2}, 0},
      {"Fe3C", false, {26, 6}, {3, 1}, 0},
      {"Al2O3@3.98", false, {13, 8}, {2, 3}, 3.98},
      {"CoO@6.44", false, {27, 8}, {1, 1}, 6.44},          // Co, not C and O
      {"COFe@2", false, {6, 8, 26}, {1, 1, 1}, 2},
      {"CH3CH2OH@0.789", false, {6, 1, 8}, {2, 6, 1}, 0.789},  // repeated elements add up
      {"Al=0.241+Fe=0.759", true, {13, 26}, {0.241, 0.759}, 0},
      {"Au=0.5+Cu=0.5005", true, {79, 29}, {0.5, 0.5005}, 0},  // within 1e-3 of 1
      {"Cu=1@8.9", true, {29}, {1}, 8.9},
  };
  for (const Good& c : cases) {
    FormulaMaterial f;
    ASSERT_EQ(ParseFormulaMaterial(c.text, Lookup, nullptr, f), "") << c.text;
    EXPECT_EQ(f.byMass, c.byMass) << c.text;
    ASSERT_EQ(f.count, static_cast<int>(c.z.size())) << c.text;
    for (int i = 0; i < f.count; ++i) {
      EXPECT_EQ(f.z[i], c.z[static_cast<size_t>(i)]) << c.text << " " << i;
      EXPECT_EQ(f.amount[i], c.amount[static_cast<size_t>(i)]) << c.text << " " << i;
    }
    EXPECT_EQ(f.densityGcm3, c.density) << c.text;
  }
}

TEST(FormulaMaterial, RefusesEachBadTextWithItsReason) {
  const struct {
    const char* text;
    const char* words;
  } cases[] = {
      {"", "empty formula"},
      {"@3", "empty formula"},
      {"Al2O3", "element 8 is a gas"},
      {"N=0.3+Fe=0.7", "element 7 is a gas"},
      {"Xy2", "\"Xy\" is not an element symbol"},
      {"al2O3@3", "unexpected 'a'"},
      {"Al2 O3@3", "unexpected ' '"},
      {"Al0Fe", "zero atoms"},
      {"Fe2000000", "more than 1000000 atoms"},
      {"Al=0.5+Fe=0.4", "add up to 0.900000, not 1"},
      {"Al=0.5+Fe=0.502", "add up to"},
      {"Al=0+Fe=1", "must be positive"},
      {"Al=-0.5+Fe=1.5", "must be positive"},
      {"Al=x+Fe=1", "not a number"},
      {"Al=nan+Fe=1", "not a number"},
      {"Al+Fe=1", "'=' and its mass fraction"},
      {"=1", "without an element symbol"},
      {"Al=0.5+Al=0.5", "given twice"},
      {"Fe2C@0", "density"},
      {"Fe2C@inf", "density"},
      {"Fe2C@101", "density"},
      {"Fe2C@3@4", "density"},
      {"HCNOAlSiSFeCoCuAu@1", "more than 10 elements"},
      {"HCNOAlSFeCoCuAuH@1", ""},  // ten elements, H repeated: accepted
  };
  for (const auto& c : cases) {
    FormulaMaterial f;
    f.count = 99;  // untouched on refusal
    const std::string bad = ParseFormulaMaterial(c.text, Lookup, nullptr, f);
    if (*c.words == '\0') {
      EXPECT_EQ(bad, "") << c.text;
      continue;
    }
    EXPECT_NE(bad.find(c.words), std::string::npos) << c.text << ": " << bad;
    EXPECT_EQ(bad.find('\n'), std::string::npos) << c.text;
    EXPECT_EQ(f.count, 99) << c.text;
  }
  FormulaMaterial f;
  EXPECT_NE(ParseFormulaMaterial(std::string(201, 'C'), Lookup, nullptr, f).find("longer than 200"), std::string::npos);
}

}  // namespace
