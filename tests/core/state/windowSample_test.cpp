// The window's layers and tilt: what the window's experiment becomes, what
// is refused and leaves everything as it was, and the electrons it runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "beam/incidentRay.h"
#include "sample/composition.h"
#include "sim/seguiElettrone.h"
#include "state/applicaScelta.h"
#include "state/globali.h"
#include "tests/core/supporto.h"
#include "tools/singleStream.h"

namespace {

constexpr MaterialChoice Element(int z) { return {MaterialChoice::element, z}; }

class WindowSampleTest : public prova::StatoCore {
protected:
  // sample1 a box of the given sizes (um) of element z, one layer.
  static void Box(int z, double dx, double dy, double dz) {
    ASSERT_TRUE(ApplicaElemento(z));
    for (auto [modo, um] : {std::pair{modoDimensioneX, dx}, {modoDimensioneY, dy}, {modoDimensioneZ, dz}})
      ASSERT_TRUE(ApplicaDimensione(modo, um * 1000));
  }
  static std::vector<uint8_t> Bytes(const SampleLayers& l) {
    std::vector<uint8_t> b(sizeof l);
    std::memcpy(b.data(), &l, sizeof l);
    return b;
  }
};

// The window's experiment is what StackLayers and TiltBeam make of the box
// composed of the top layer's material and the untilted ray; the beam
// record's source, which the view draws, is the experiment's.
TEST_F(WindowSampleTest, ExperimentIsTheStackAndTheTiltOfTheBox) {
  const struct {
    const char* name;
    std::vector<LayerSpec> layers;
    double tiltDeg;
  } cases[] = {
      {"copper film on silicon", {{Element(29), 50}, {Element(14), 0}}, 0},
      {"three layers, tilted 30 degrees", {{Element(6), 20}, {Element(26), 300}, {Element(14), 0}}, 30},
      {"one layer tilted 45 degrees", {{Element(13), 0}}, 45},
      {"a thickness given to the last layer is not used", {{Element(29), 50}, {Element(14), 7}}, 89},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Box(14, 2, 1, 2);
    ASSERT_EQ(ApplyLayers(c.layers.data(), static_cast<int>(c.layers.size())), "");
    ASSERT_EQ(ApplyTilt(c.tiltDeg), "");

    _Campione box = sample1;
    box.Azzera();
    ASSERT_TRUE(Compose(box, Atomo, Composto, c.layers[0].material));
    box.CalcolaMedie(Atomo);
    Experiment expected = ExperimentOf(box, beam);
    expected.source = IncidentRayOnto(box).source;  // the ray before the tilt
    ASSERT_EQ(StackLayers(expected.layers, box, c.layers.data(), static_cast<int>(c.layers.size()), Atomo,
                          Composto),
              "");
    TiltBeam(expected, c.tiltDeg);

    const Experiment& x = g_varnisk.experiment;
    EXPECT_EQ(x.sample.densitaMedia, box.densitaMedia);
    EXPECT_EQ(x.sample.numeroAtomicoMedio, box.numeroAtomicoMedio);
    EXPECT_EQ(Bytes(x.layers), Bytes(expected.layers));
    EXPECT_EQ(x.tiltDeg, c.tiltDeg);
    EXPECT_EQ(x.source.x, expected.source.x);
    EXPECT_EQ(x.source.y, expected.source.y);
    EXPECT_EQ(x.entry.y, expected.entry.y);
    EXPECT_EQ(beam.xSorgente, x.source.x);
    EXPECT_EQ(beam.ySorgente, x.source.y);
    EXPECT_EQ(beam.zSorgente, x.source.z);
    if (c.tiltDeg > 0) {
      EXPECT_LT(x.source.x, x.entry.x) << "the source moved";
    }
  }
}

// Each refusal names the fault and leaves the sample, its layers, its tilt
// and the window's experiment exactly as they were.
TEST_F(WindowSampleTest, RefusedLayersOrTiltLeaveEverythingAsItWas) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    std::vector<LayerSpec> layers;  // empty: a tilt case
    double tiltDeg;
    const char* refusal;
  } cases[] = {
      {"stack thicker than the box", {{Element(29), 600}, {Element(14), 500}, {Element(6), 0}}, 0,
       "layers: gli strati tranne l'ultimo devono finire sopra la faccia inferiore del campione di 1000 nm; l'ultimo "
       "strato riempie il resto"},
      {"empty thickness", {{Element(29), nan}, {Element(14), 0}}, 0,
       "layers: strato 1: lo spessore deve essere un numero positivo di nm"},
      {"zero thickness", {{Element(29), 50}, {Element(14), 0}, {Element(6), 0}}, 0,
       "layers: strato 2: lo spessore deve essere un numero positivo di nm"},
      {"start-up material below the top", {{Element(29), 50}, {MaterialChoice{}, 0}}, 0,
       "strato 2: sceglierne il materiale dalle tabelle"},
      {"tilt of 90 degrees", {}, 90, "tilt_deg: da 0 a meno di 90 gradi"},
      {"negative tilt", {}, -1, "tilt_deg: da 0 a meno di 90 gradi"},
      {"tilt not a number", {}, nan, "tilt_deg: da 0 a meno di 90 gradi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Box(14, 2, 1, 2);
    const LayerSpec before[] = {{Element(6), 100}, {Element(14), 0}};
    ASSERT_EQ(ApplyLayers(before, 2), "");
    ASSERT_EQ(ApplyTilt(10), "");
    counterElettroni = 3;
    const _Campione sample = sample1;
    const std::vector<uint8_t> layers = Bytes(g_varnisk.experiment.layers);
    const PointUm source = g_varnisk.experiment.source;

    const std::string refusal = c.layers.empty() ? ApplyTilt(c.tiltDeg)
                                                 : ApplyLayers(c.layers.data(), static_cast<int>(c.layers.size()));
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(std::memcmp(&sample1, &sample, sizeof sample), 0);
    EXPECT_EQ(g_varnisk.sample.layerCount, 2);
    EXPECT_EQ(g_varnisk.sample.layers[0].material, Element(6));
    EXPECT_EQ(g_varnisk.sample.tiltDeg, 10);
    EXPECT_EQ(Bytes(g_varnisk.experiment.layers), layers);
    EXPECT_EQ(g_varnisk.experiment.source.x, source.x);
    EXPECT_EQ(counterElettroni, 3u) << "the counters go on";
  }
}

// Layers and tilt start the counts again as a material change does; a
// material chosen from the lists makes the sample one layer again, the tilt
// kept; a size that leaves no room for the layers is refused with a warning.
TEST_F(WindowSampleTest, ChangesResetTheCountersAndTheListsKeepTheStackConsistent) {
  Box(14, 2, 1, 2);
  std::optional<RunRecorders> counts(g_varnisk.experiment);
  ImpostaRaccolta(&counts);
  const LayerSpec film[] = {{Element(29), 200}, {Element(14), 0}};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "layers" : "tilt");
    oneTime = true;
    for (int e = 0; e < 5; ++e) calcola();
    beam.totaleElettroni = 5;
    ASSERT_GT(counts->Fates().electrons, 0u);
    ASSERT_EQ(round == 0 ? ApplyLayers(film, 2) : ApplyTilt(20), "");
    EXPECT_EQ(counts->Fates().electrons, 0u);
    EXPECT_EQ(beam.totaleElettroni, 0);
    EXPECT_EQ(counterElettroni, 0u);
    EXPECT_EQ(counterEnergia, 0.0);
  }
  ImpostaRaccolta(nullptr);

  EXPECT_FALSE(ApplicaDimensione(modoDimensioneY, 150));
  EXPECT_EQ(ultimoTesto, "the layers but the last must end above the sample's bottom face; the last layer fills the rest");
  EXPECT_EQ(sample1.dimY, 1.0);
  EXPECT_EQ(g_varnisk.experiment.layers.count, 2);

  ASSERT_TRUE(ApplicaDimensione(modoDimensioneY, 400));
  EXPECT_EQ(g_varnisk.experiment.layers.interfaceY[1], sample1.yMax - 0.2) << "the interface follows the top face";

  ASSERT_TRUE(ApplicaElemento(26));
  EXPECT_EQ(g_varnisk.sample.layerCount, 1);
  EXPECT_EQ(g_varnisk.experiment.layers.count, 1);
  EXPECT_EQ(g_varnisk.sample.layers[0].material, Element(26));
  EXPECT_EQ(g_varnisk.experiment.tiltDeg, 20);
  EXPECT_EQ(g_varnisk.experiment.source.x, TiltedSource(g_varnisk.experiment.entry, 20).x);
}

// The window's electrons in a tilted film on a substrate are the runner's
// single stream's for the same experiment and seed, deposits by layer included.
TEST_F(WindowSampleTest, WindowFollowsTheRunnersElectronsThroughTheLayers) {
  Box(14, 4, 2, 4);
  ApplicaEnergia(15);
  const LayerSpec film[] = {{Element(29), 80}, {Element(6), 150}, {Element(14), 0}};
  ASSERT_EQ(ApplyLayers(film, 3), "");
  ASSERT_EQ(ApplyTilt(35), "");
  const Experiment x = g_varnisk.experiment;

  std::optional<RunRecorders> window(g_varnisk.experiment);
  ImpostaRaccolta(&window);
  oneTime = true;
  g_varnisk.mtRandom.generatore.seed(91u);
  constexpr uint64_t electrons = 200;
  for (uint64_t e = 0; e < electrons; ++e) calcola();
  ImpostaRaccolta(nullptr);

  Progress progress(electrons, stderr, false);
  const RunOutcome out = RunSingleStream(x, 91u, electrons, nullptr, false, progress);
  ASSERT_TRUE(out.complete);
  EXPECT_EQ(prova::Impronta(out.recorders), prova::Impronta(*window));
  // The window's own +x counters keep the same count.
  EXPECT_EQ(window->Get<PlusXFaceRecorder>().Electrons(), counterElettroni);
  EXPECT_EQ(window->Get<PlusXFaceRecorder>().EnergyKev(), counterEnergia);
  for (int k = 0; k < 3; ++k) EXPECT_GT(window->Get<LayerDepositRecorder>().DepositedKev(k), 0.0) << "layer " << k;
}

}  // namespace
