// Composing a sample record from a formula or mass fractions: a formula of a
// table's compound gives that compound's record bit for bit; fractions give
// partial densities rho w_i and the mean atom of their atom fractions; the
// default density mixes the table's densities by volume.
#include <gtest/gtest.h>

#include <string>
#include "sample/composition.h"
#include "sample/materiali.h"
#include "sample/mySample.h"

namespace {

struct ShippedTables : ::testing::Test {
  _Atomi atoms;
  _Composti compounds;
  void SetUp() override {
    atoms.LeggiDati((std::string(VARNISK_SOURCE_DIR) + "/ini/defAtomieDens.VarniskDati").c_str());
    compounds.LeggiDati((std::string(VARNISK_SOURCE_DIR) + "/ini/defComposti.VarniskDati").c_str(), atoms);
  }
};

FormulaMaterial Made(bool byMass, std::initializer_list<std::pair<int, double>> parts, double density) {
  FormulaMaterial f;
  f.byMass = byMass, f.densityGcm3 = density;
  for (const auto& [z, amount] : parts) f.z[f.count] = z, f.amount[f.count] = amount, ++f.count;
  return f;
}

TEST_F(ShippedTables, FormulaOfATableCompoundIsThatCompoundBitForBit) {
  for (int code : {3, 7, 20, 47, 50}) {  // Al2O3, Fe2O3, SrTiO3, CaCO3, FeS2
    const int slot = compounds.SlotDelCodice(code, atoms);
    ASSERT_GE(slot, 0) << code;
    FormulaMaterial f;
    f.densityGcm3 = compounds.densita[slot];
    for (int e = 0; e < compounds.numeroElementi[slot]; ++e)
      f.z[f.count] = compounds.zElemento[e][slot], f.amount[f.count] = compounds.atomiElemento[e][slot], ++f.count;
    _Campione table, formula;
    ASSERT_TRUE(ComposeCompound(table, compounds, atoms, slot));
    ASSERT_TRUE(ComposeFormula(formula, atoms, f));
    table.CalcolaMedie(atoms), formula.CalcolaMedie(atoms);
    EXPECT_EQ(formula.densitaMedia, table.densitaMedia) << code;
    EXPECT_EQ(formula.numeroAtomicoMedio, table.numeroAtomicoMedio) << code;
    EXPECT_EQ(formula.pesoAtomicoMedio, table.pesoAtomicoMedio) << code;
    EXPECT_EQ(formula.potenzialeIonizzazione, table.potenzialeIonizzazione) << code;
    EXPECT_EQ(formula.totaleAtomi, table.totaleAtomi) << code;
    for (int e = 0; e < maxCostituenti; ++e) EXPECT_EQ(formula.densita[e], table.densita[e]) << code << " " << e;
  }
}

TEST_F(ShippedTables, MassFractionsGiveTheirPartialDensitiesAndMeanAtom) {
  // Au 0.6, Cu 0.4 at 15 g/cm3: atom fractions (0.6/196.967, 0.4/63.546) normalised.
  _Campione s;
  ASSERT_TRUE(ComposeFormula(s, atoms, Made(true, {{79, 0.6}, {29, 0.4}}, 15)));
  s.CalcolaMedie(atoms);
  const double au = 0.6 / 196.967, cu = 0.4 / 63.546;
  EXPECT_NEAR(s.densitaMedia, 15, 1e-12);
  EXPECT_NEAR(s.densita[0], 9, 1e-12);
  EXPECT_NEAR(s.densita[1], 6, 1e-12);
  EXPECT_NEAR(s.numeroAtomicoMedio, (79 * au + 29 * cu) / (au + cu), 1e-12);
  EXPECT_NEAR(s.pesoAtomicoMedio, 1 / (au + cu), 1e-9);
  // Fractions within the tolerance are normalised: the partial densities add up to the density.
  ASSERT_TRUE(ComposeFormula(s, atoms, Made(true, {{79, 0.6}, {29, 0.4005}}, 15)));
  s.CalcolaMedie(atoms);
  EXPECT_NEAR(s.densitaMedia, 15, 1e-12);
}

TEST_F(ShippedTables, DefaultDensityMixesTheTablesByVolume) {
  // FeS2: w_Fe = 55.845 / (55.845 + 2 * 32.06); table densities 7.874 and 2.067.
  const double wFe = 55.845 / (55.845 + 2 * 32.06), wS = 1 - wFe;
  EXPECT_NEAR(FormulaDensityGcm3(Made(false, {{26, 1}, {16, 2}}, 0), atoms), 1 / (wFe / 7.874 + wS / 2.067), 1e-12);
  EXPECT_NEAR(FormulaDensityGcm3(Made(true, {{13, 0.241}, {26, 0.759}}, 0), atoms),
              1 / (0.241 / 2.699 + 0.759 / 7.874), 1e-12);
  EXPECT_EQ(FormulaDensityGcm3(Made(false, {{13, 2}, {8, 3}}, 3.98), atoms), 3.98);  // given: kept
  _Campione s;
  ASSERT_TRUE(ComposeFormula(s, atoms, Made(false, {{26, 1}, {16, 2}}, 0)));
  s.CalcolaMedie(atoms);
  EXPECT_NEAR(s.densitaMedia, 1 / (wFe / 7.874 + wS / 2.067), 1e-12);
}

TEST_F(ShippedTables, MaterialsTheTableCannotGiveAreNotComposed) {
  _Campione s;
  s.densita[0] = 1;
  const FormulaMaterial bad[] = {Made(false, {}, 1), Made(false, {{0, 1}}, 1), Made(false, {{120, 1}}, 1),
                                 Made(false, {{26, 0}}, 1)};
  for (const FormulaMaterial& f : bad) {
    EXPECT_FALSE(ComposeFormula(s, atoms, f));
    EXPECT_EQ(s.densita[0], 1);  // untouched
  }
  _Atomi empty;
  EXPECT_FALSE(ComposeFormula(s, empty, Made(false, {{26, 1}}, 0)));  // no density in the table
}

}  // namespace
