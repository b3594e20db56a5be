// Energy loss by Bragg additivity: the terms of a two-element material
// against the law written out by hand, and a step of each model losing what
// its rule says (a tabulated model's compound by the elements' terms; pure
// elements and screened Rutherford by the mean atom).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "sample/composition.h"
#include "sim/MtRandom.h"
#include "sim/braggStopping.h"
#include "sim/experiment.h"
#include "sim/myMcFunctions.h"
#include "shippedTables.h"

namespace {

using shipped::Atoms;
using shipped::dataDir;

FormulaMaterial Pyrite() {  // FeS2 at 5.01 g/cm3
  FormulaMaterial f;
  f.count = 2, f.z[0] = 26, f.amount[0] = 1, f.z[1] = 16, f.amount[1] = 2, f.densityGcm3 = 5.01;
  return f;
}

// A 20 um cube of `f` at the origin.
_Campione Box(const FormulaMaterial& f) {
  _Campione s;
  EXPECT_TRUE(ComposeFormula(s, Atoms(), f));
  s.centroX = s.centroY = s.centroZ = 0, s.dimX = s.dimY = s.dimZ = 20;
  s.CalcolaMedie(Atoms());
  return s;
}

TEST(BraggStopping, TwoElementsAgainstTheLawByHand) {
  const _Campione box = Box(Pyrite());
  BraggStopping b;
  ASSERT_EQ(BuildBraggStopping(box, SingleLayer(box), Atoms(), _Composti(), b), "");
  ASSERT_EQ(b.layer[0].count, 2);
  // By hand (A: Fe 55.845, S 32.06; J = 9.76 Z + 58.5 Z^-0.19 eV; rho_i = rho w_i):
  // Fe 0.0318314088 keV, S 0.0433188365 keV over 10 nm at 10 keV.
  EXPECT_NEAR(BraggLossKev(b.layer[0], 10.0, 1e-6), 0.07515024526387826, 1e-7 * 0.075);
  // The mean atom (Z 58/3, A 119.965/3) loses 0.0756743 keV: 0.7 % more.
  const double mean = EnergyLossKev(box.densitaMedia, box.numeroAtomicoMedio, box.pesoAtomicoMedio, 10.0,
                                    box.potenzialeIonizzazione, 1e-6);
  EXPECT_NEAR(mean, 0.07567432474357154, 1e-7 * 0.075);
}

// One step into the cube from above, with the given elastic model; `used`:
// the Bragg terms the step was given, if any (copied: the experiment ends here).
double StepLoss(const _Campione& box, ElasticModel model, double& freePathCm, bool& given, BraggLayer& used) {
  Experiment x;
  x.sample = box;
  x.layers = SingleLayer(box);
  x.elastic = model;
  auto bragg = std::make_shared<BraggStopping>();
  EXPECT_EQ(BuildBraggStopping(box, x.layers, Atoms(), _Composti(), *bragg), "");
  x.bragg = bragg;
  if (model == ElasticModel::mott) {
    EXPECT_EQ(BuildMottMaterials(box, x.layers, Atoms(), _Composti(), dataDir, x.mott), "");
  }
  if (model == ElasticModel::nist) {
    EXPECT_EQ(BuildNistMaterials(box, x.layers, Atoms(), _Composti(), dataDir, x.nist), "");
  }
  _MtRandom caso;
  caso.generatore.seed(5489u);
  Calcola c;
  Bind(c, x, caso);
  given = c.bragg != nullptr;
  if (given) used = c.bragg->layer[0];
  c.xPrecedente = 0, c.yPrecedente = 200, c.zPrecedente = 0;
  c.xAttuale = 0, c.yAttuale = 9.9, c.zAttuale = 0;
  c.energia = 10.0;
  c.CalcolaStep(1);
  freePathCm = c.freePath;
  return c.energia - c.energiaDopo;
}

TEST(BraggStopping, EachModelsStepLosesByItsRule) {
  FormulaMaterial iron;
  iron.count = 1, iron.z[0] = 26, iron.amount[0] = 1;
  for (const _Campione& box : {Box(Pyrite()), Box(iron)}) {
    const bool compound = box.totaleAtomi > 1;
    for (ElasticModel model : {ElasticModel::screenedRutherford, ElasticModel::mott, ElasticModel::nist}) {
      double s = 0;
      bool given = false;
      BraggLayer bragg;
      const double loss = StepLoss(box, model, s, given, bragg);
      ASSERT_GT(s, 0);
      const double mean = EnergyLossKev(box.densitaMedia, box.numeroAtomicoMedio, box.pesoAtomicoMedio, 10.0,
                                        box.potenzialeIonizzazione, s);
      const bool byElements = compound && model != ElasticModel::screenedRutherford;
      EXPECT_EQ(given, model != ElasticModel::screenedRutherford) << ElasticModelName(model);
      if (byElements) {
        EXPECT_EQ(loss, 10.0 - (10.0 - BraggLossKev(bragg, 10.0, s))) << ElasticModelName(model);
        EXPECT_GT(std::fabs(loss - mean), 1e-3 * mean) << ElasticModelName(model);
      } else {
        EXPECT_EQ(loss, 10.0 - (10.0 - mean)) << ElasticModelName(model) << " " << compound;
      }
    }
  }
}

}  // namespace
