// The one check of an experiment's description: every limit just inside and
// just outside, each refusal naming its field, and what is left out is not
// checked.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include "records/experimentDescription.h"

namespace {

double Above(double v) { return std::nextafter(v, std::numeric_limits<double>::infinity()); }
double Below(double v) { return std::nextafter(v, -std::numeric_limits<double>::infinity()); }

// `count` layers of silicon, each but the last `thicknessNm` thick.
std::vector<LayerDescription> Stack(size_t count, double thicknessNm = 10) {
  std::vector<LayerDescription> layers(count, {"Si", true, thicknessNm});
  if (count > 0) layers.back().hasThickness = false;
  return layers;
}

TEST(CheckDescription, EachLimitJustInsideAndJustOutside) {
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  using Set = std::function<void(ExperimentDescription&)>;
  auto energy = [](double e) -> Set { return [e](ExperimentDescription& d) { d.hasEnergy = true, d.energyKev = e; }; };
  auto tilt = [](double t) -> Set { return [t](ExperimentDescription& d) { d.hasTilt = true, d.tiltDeg = t; }; };
  auto size = [](int a, double s) -> Set { return [a, s](ExperimentDescription& d) { d.hasSize[a] = true, d.sizeNm[a] = s; }; };
  auto steps = [](int n) -> Set { return [n](ExperimentDescription& d) { d.hasMaxSteps = true, d.maxSteps = n; }; };
  auto mott = [](double e) -> Set {
    return [e](ExperimentDescription& d) { d.hasElastic = true, d.elastic = ElasticModel::mott, d.hasEnergy = true, d.energyKev = e; };
  };
  auto layers = [](std::vector<LayerDescription> l) -> Set {
    return [l](ExperimentDescription& d) { d.hasLayers = true, d.layers = l; };
  };
  auto inBox = [](std::vector<LayerDescription> l, double sizeYNm) -> Set {
    return [l, sizeYNm](ExperimentDescription& d) { d.hasLayers = true, d.layers = l, d.hasSize[1] = true, d.sizeNm[1] = sizeYNm; };
  };
  auto lastThick = Stack(2);
  lastThick[1].hasThickness = true, lastThick[1].thicknessNm = 5;
  auto unthick = Stack(3);
  unthick[1].hasThickness = false;
  const struct {
    const char* name;
    Set set;
    const char* refusal;  // nullptr: accepted
  } cases[] = {
      {"energy just above the stop energy", energy(Above(minEnergyKev)), nullptr},
      {"energy at the stop energy", energy(minEnergyKev), "energy_kev: above 0.5 keV and at most 1000 keV"},
      {"energy at the top", energy(maxEnergyKev), nullptr},
      {"energy above the top", energy(Above(maxEnergyKev)), "energy_kev: above 0.5 keV and at most 1000 keV"},
      {"energy not a number", energy(nan), "energy_kev: above 0.5 keV and at most 1000 keV"},
      {"tilt 0", tilt(0), nullptr},
      {"tilt just below 0", tilt(Below(0)), "tilt_deg: from 0 to below 90 degrees"},
      {"tilt just below 90", tilt(Below(maxTiltDeg)), nullptr},
      {"tilt 90", tilt(maxTiltDeg), "tilt_deg: from 0 to below 90 degrees"},
      {"tilt not a number", tilt(nan), "tilt_deg: from 0 to below 90 degrees"},
      {"smallest size", size(0, minSizeNm), nullptr},
      {"size just below 1 nm", size(0, Below(minSizeNm)), "size_nm: a length of at least 1 nm"},
      {"size 1e-300 nm", size(2, 1e-300), "size_nm: a length of at least 1 nm"},
      {"size 0", size(2, 0), "size_nm: a length of at least 1 nm"},
      {"size infinite", size(0, inf), "size_nm: a length of at least 1 nm"},
      {"y just below the source's reach", size(1, Below(maxSizeYNm)), nullptr},
      {"y at the source's reach", size(1, maxSizeYNm),
       "size_nm: below 400000 nm along y (the beam source is 200 um above the sample's centre)"},
      {"x as large as y may not be", size(0, maxSizeYNm), nullptr},
      {"one step", steps(1), nullptr},
      {"no step", steps(0), "max_steps: a step count from 1 to 1000000"},
      {"most steps", steps(maxMaxSteps), nullptr},
      {"a step too many", steps(maxMaxSteps + 1), "max_steps: a step count from 1 to 1000000"},
      {"Mott at the tables' end", mott(maxMottEnergyKev), nullptr},
      {"Mott beyond the tables", mott(Above(maxMottEnergyKev)),
       "elastic_model: the tables end at 30 keV, the beam has 30 keV"},
      {"Mott at 40 keV", mott(40), "elastic_model: the tables end at 30 keV, the beam has 40 keV"},
      {"one layer", layers(Stack(1)), nullptr},
      {"as many layers as a stack holds", layers(Stack(maxLayers)), nullptr},
      {"a layer too many", layers(Stack(maxLayers + 1)), "layers: a sample has 1 to 16 layers"},
      {"no layer", layers({}), "layers: a sample has 1 to 16 layers"},
      {"thinnest layer", layers(Stack(2, std::numeric_limits<double>::denorm_min())), nullptr},
      {"layer of no thickness", layers(Stack(3, 0)), "layers: layer 1: the thickness must be a positive number of nm"},
      {"layer of infinite thickness", layers(Stack(2, inf)),
       "layers: layer 1: the thickness must be a positive number of nm"},
      {"thickness on the last", layers(lastThick),
       "layers: layer 2: the last layer fills the box and takes no thickness"},
      {"no thickness above the last", layers(unthick),
       "layers: layer 2: a thickness in nm is needed on every layer but the last"},
      {"layers ending just above the bottom face", inBox(Stack(3, 499), 1000), nullptr},
      {"layers ending on the bottom face", inBox(Stack(3, 500), 1000),
       "layers: the layers but the last must end above the bottom face of the 1000 nm sample; the last layer "
       "fills the rest"},
      {"a 1e308 nm layer in a 3 um box", inBox(Stack(2, 1e308), 3000),
       "layers: the layers but the last must end above the bottom face of the 3000 nm sample; the last layer "
       "fills the rest"},
      {"one layer fills any box", inBox(Stack(1), 1), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExperimentDescription d;
    c.set(d);
    const DescriptionFault f = CheckDescription(d);
    EXPECT_EQ(static_cast<bool>(f), c.refusal != nullptr);
    EXPECT_EQ(f.Message(), c.refusal ? c.refusal : "");
    if (f) {
      EXPECT_EQ(f.Message(), f.field + ": " + f.Text());
    }
  }
}

// A part not given is not checked, whatever its value: the start-up
// sample's or the command line's takes its place.
TEST(CheckDescription, WhatIsLeftOutIsNotChecked) {
  ExperimentDescription d;
  d.energyKev = 0, d.tiltDeg = 90, d.sizeNm[1] = -1, d.maxSteps = 0;
  d.layers = Stack(maxLayers + 1);
  d.elastic = ElasticModel::mott;
  EXPECT_FALSE(CheckDescription(d)) << CheckDescription(d).Message();
  // Mott is checked against an energy only when both are given.
  d.hasElastic = true;
  EXPECT_FALSE(CheckDescription(d));
}

// A file names the place of the fault within its field, as its keys spell it.
TEST(CheckDescription, AFileNamesWhereInTheFieldTheFaultIs) {
  ExperimentDescription d;
  d.hasLayers = true, d.layers = Stack(3, 10);
  d.layers[1].thicknessNm = -1;
  EXPECT_EQ(CheckDescription(d).FileMessage(), "layers[1].thickness_nm: layer 2: the thickness must be a positive number of nm");
  EXPECT_EQ(CheckDescription(d).Message(), "layers: layer 2: the thickness must be a positive number of nm");
  d = ExperimentDescription{};
  d.hasSize[2] = true, d.sizeNm[2] = 0.5;
  EXPECT_EQ(CheckDescription(d).FileMessage(), "size_nm[2]: a length of at least 1 nm");
}

TEST(FillWords, PutsEachValueInTurn) {
  EXPECT_EQ(FillWords("above {} keV and at most {} keV", {"0.5", "1000"}), "above 0.5 keV and at most 1000 keV");
  EXPECT_EQ(FillWords("{}{}", {"a"}), "a");  // a missing value leaves nothing
  EXPECT_EQ(FillWords("no value", {"x"}), "no value");
}

}  // namespace
