// A sample of layers: where the interfaces lie, how a step is cut at one and
// goes on, that layers of one material change nothing but the stream, and
// that the energy of the beam is all accounted for.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "records/runRecorders.h"
#include "records/summaryJson.h"
#include "sim/blockEngine.h"
#include "sim/crossSection.h"
#include "sim/energyLoss.h"
#include "sim/layers.h"
#include "state/globali.h"
#include "tests/core/supporto.h"

namespace {

class Strati : public prova::StatoCore {
protected:
  // A box of sizes (um) whose top layer is element `top`, the layers below as given.
  static Experiment Pila(int top, std::vector<LayerSpec> specs, double keV, double dx, double dy, double dz) {
    Experiment x = Box(top, keV, dx, dy, dz);
    specs.insert(specs.begin(), LayerSpec{{MaterialChoice::element, top}, 0});
    // The thickness of each layer stands on the layer above the one it is given with: shift them up.
    for (size_t k = 0; k + 1 < specs.size(); ++k) specs[k].thicknessNm = specs[k + 1].thicknessNm;
    EXPECT_EQ(StackLayers(x.layers, x.sample, specs.data(), static_cast<int>(specs.size()), Atomo, Composto), "");
    return x;
  }
  static LayerSpec Di(int z, double sottoNm) { return {{MaterialChoice::element, z}, sottoNm}; }
};

TEST_F(Strati, InterfacesPlacedFromTheTopAndPointsOnThemBelongAbove) {
  // Cu 100 nm, C 50 nm, Si below, in a 1 um box.
  const Experiment x = Pila(29, {Di(6, 100), Di(14, 50)}, 10, 1, 1, 1);
  const SampleLayers& l = x.layers;
  ASSERT_EQ(l.count, 3);
  const double y1 = x.sample.yMax - 100 / 1000.0;
  const double y2 = y1 - 50 / 1000.0;
  EXPECT_EQ(l.interfaceY[1], y1);
  EXPECT_EQ(l.interfaceY[2], y2);
  EXPECT_EQ(l.material[0].atomicNumber, x.sample.numeroAtomicoMedio);
  EXPECT_EQ(l.material[1].atomicNumber, 6.0);
  EXPECT_EQ(l.material[2].atomicNumber, 14.0);
  EXPECT_EQ(l.material[1].zPow067, ZPow067(6.0));
  const struct {
    double y;
    int layer;
  } punti[] = {{x.sample.yMax + 1, 0}, {x.sample.yMax, 0}, {std::nextafter(y1, 1.0), 0}, {y1, 0},
               {std::nextafter(y1, -1.0), 1}, {y2, 1}, {std::nextafter(y2, -1.0), 2}, {x.sample.yMin, 2},
               {x.sample.yMin - 1, 2}};
  for (const auto& p : punti) EXPECT_EQ(l.At(p.y), p.layer) << p.y;
}

TEST_F(Strati, StacksThatDoNotFitAreRefused) {
  Experiment x = Box(29, 10, 1, 1, 1);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    std::vector<LayerSpec> specs;
    const char* why;
  } casi[] = {
      {{Di(29, 500), Di(6, 500), Di(14, 0)}, "must end above the sample's bottom face"},  // the second interface is the bottom face
      {{Di(29, 1500), Di(6, 0)}, "must end above the sample's bottom face"},
      {{Di(29, 0), Di(6, 0)}, "positive"},
      {{Di(29, 1e-14), Di(6, 0)}, "too thin"},  // below the resolution of y at the top face
      {{Di(29, -5), Di(6, 0)}, "positive"},
      {{Di(29, nan), Di(6, 0)}, "positive"},
      {{Di(29, 10), {{MaterialChoice::element, 0}, 0}}, "material"},
      {{Di(29, 10), {{MaterialChoice::compound, 100}, 0}}, "material"},
      {std::vector<LayerSpec>(17, Di(29, 1)), "1 to 16"},
      {{}, "1 to 16"},
  };
  for (const auto& c : casi) {
    SampleLayers l = x.layers;
    const std::string e = StackLayers(l, x.sample, c.specs.data(), static_cast<int>(c.specs.size()), Atomo, Composto);
    EXPECT_NE(e.find(c.why), std::string::npos) << e;
    EXPECT_EQ(l.count, 1);  // left as it was
  }
  const std::vector<LayerSpec> appena = {Di(29, 500), Di(6, std::nextafter(500.0, 0.0)), Di(14, 0)};
  SampleLayers l;
  EXPECT_EQ(StackLayers(l, x.sample, appena.data(), 3, Atomo, Composto), "");
}

// The face search with interfaces, on segments placed by hand.
class Taglio : public Strati {
protected:
  void SetUp() override {
    Strati::SetUp();
    x_ = Pila(29, {Di(6, 250), Di(14, 125)}, 10, 1, 1, 1);  // interfaces at y = 0.25, 0.125
    c_.Collega(x_.sample, x_.layers, caso_);
  }
  // Cuts the segment from s to e; the layer the electron moves into (-1: none).
  int Cut(const double s[3], const double e[3]) {
    c_.xInizio = s[0], c_.yInizio = s[1], c_.zInizio = s[2];
    c_.xFine = e[0], c_.yFine = e[1], c_.zFine = e[2];
    c_.freePath = 1.0;
    c_.stratoDopoTaglio = -1;
    c_.CercaCambioFase(1);
    return c_.stratoDopoTaglio;
  }
  Experiment x_;
  StatoMt stato_;
  _MtRandom caso_{stato_};
  double energia_ = 0;
  uint32_t elettroni_ = 0;
  Calcola c_;
};

TEST_F(Taglio, AStepStopsExactlyOnTheNearestInterface) {
  const double y1 = x_.layers.interfaceY[1], y2 = x_.layers.interfaceY[2];
  const struct {
    const char* nome;
    double s[3], e[3];
    int strato;      // the layer the electron moves into, -1 when not cut by an interface
    double yTaglio;  // the end's y after the cut
  } casi[] = {
      {"falling", {0.1, y1 + 0.01, 0.1}, {0.12, y1 - 0.01, 0.11}, 1, y1},
      {"rising", {0.1, y1 - 0.01, 0.1}, {0.12, y1 + 0.01, 0.11}, 0, y1},
      {"ending on it", {0.1, y1 + 0.01, 0.1}, {0.12, y1, 0.11}, 1, y1},
      {"starting on it, falling", {0.1, y1, 0.1}, {0.12, y1 - 0.01, 0.11}, -1, y1 - 0.01},
      {"starting on it, rising", {0.1, y1, 0.1}, {0.12, y1 + 0.01, 0.11}, -1, y1 + 0.01},
      {"grazing along it", {0.1, y1, 0.1}, {0.3, y1, 0.11}, -1, y1},
      {"grazing just above", {0.1, y1 + 1e-9, 0.1}, {0.3, y1 + 1e-9, 0.11}, -1, y1 + 1e-9},
      // A film thinner than the step: the first interface met, each way.
      {"across the film, falling", {0.1, y1 + 0.01, 0.1}, {0.12, y2 - 0.01, 0.11}, 1, y1},
      {"across the film, rising", {0.1, y2 - 0.01, 0.1}, {0.12, y1 + 0.01, 0.11}, 1, y2},
      // Through the edge where the interface meets the +x face (binary
      // fractions: both cut points are the same point): the face wins.
      {"through the edge", {0.375, 0.375, 0.125}, {0.625, 0.125, 0.25}, -1, 0.25},
      // A segment without extent along z is never cut, by a face or an interface.
      {"flat in z", {0.1, y1 + 0.01, 0.1}, {0.12, y1 - 0.01, 0.1}, -1, y1 - 0.01},
  };
  for (const auto& c : casi) {
    const int strato = Cut(c.s, c.e);
    EXPECT_EQ(strato, c.strato) << c.nome;
    EXPECT_EQ(c_.yFine, c.yTaglio) << c.nome;
    if (std::string(c.nome) == "through the edge") {
      EXPECT_EQ(c_.xFine, 0.5);
    }
    if (c.strato >= 0) {
      const double dx = c_.xFine - c.s[0], dy = c_.yFine - c.s[1], dz = c_.zFine - c.s[2];
      EXPECT_DOUBLE_EQ(c_.freePath, std::sqrt(dx * dx + dy * dy + dz * dz) / 10000.0) << c.nome;
      // Still on the segment.
      EXPECT_NEAR((c_.xFine - c.s[0]) * (c.e[1] - c.s[1]), (c.e[0] - c.s[0]) * dy, 1e-15) << c.nome;
    }
  }
  EXPECT_EQ(y1, 0.25);       // the edge case assumes it
}

// Whole steps through the driver: after an interface cut the next step draws
// one number only and goes straight on in the new layer.
TEST_F(Strati, AfterAnInterfaceTheStepGoesStraightOnInTheNewLayer) {
  // A 2 nm Cu film on C: many electrons cross it in their first few steps.
  const Experiment x = Pila(29, {Di(6, 2)}, 10, 1, 1, 1);
  StatoMt stato;
  _MtRandom caso(stato);
  Calcola c;
  Bind(c, x, caso);
  int verificati = 0, inCarbonio = 0;
  for (uint32_t seme = 1; seme <= 200; ++seme) {
    caso.generatore.seed(seme);
    StartElectron(c, x);
    c.energiaDopo = 99999.0;
    c.stratoDopoTaglio = -1;
    for (int s = 1; s <= 50 && c.energiaDopo >= energiaMinima; ++s) {
      const bool tagliato = c.stratoDopoTaglio >= 0;
      const int nuovo = c.stratoDopoTaglio;
      const double d[3] = {c.xAttuale - c.xPrecedente, c.yAttuale - c.yPrecedente, c.zAttuale - c.zPrecedente};
      const bool dentro = WoBinIch(x.sample, c.xAttuale, c.yAttuale, c.zAttuale) == regioneDentro;
      const int letto = stato.p;
      c.CalcolaStep(s);
      // Draws made by the step (when the sequence was not regenerated meanwhile).
      const int estratti = stato.p >= letto ? stato.p - letto : -1;
      if (dentro && estratti >= 0) {
        EXPECT_EQ(estratti, tagliato ? 1 : 3) << seme << " " << s;
      }
      if (tagliato) {
        ++verificati;
        EXPECT_EQ(c.strato, nuovo);
        // Straight on: the new segment is parallel to the last one.
        const double n[3] = {c.xFine - c.xInizio, c.yFine - c.yInizio, c.zFine - c.zInizio};
        const double lunghezze =
            std::sqrt((d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) * (n[0] * n[0] + n[1] * n[1] + n[2] * n[2]));
        EXPECT_NEAR((d[0] * n[0] + d[1] * n[1] + d[2] * n[2]) / lunghezze, 1.0, 1e-9) << seme << " " << s;
        // Its loss is that of the layer it moved into, over its path.
        const LayerMaterial& m = x.layers.material[nuovo];
        EXPECT_EQ(c.energiaDopo, std::fmax(0.0, c.energia - EnergyLossKev(m.density, m.atomicNumber, m.atomicWeight,
                                                                         c.energia, m.ionisationKev, c.freePath)))
            << seme << " " << s;
        if (nuovo == 1) ++inCarbonio;
      }
      c.xPrecedente = c.xInizio, c.yPrecedente = c.yInizio, c.zPrecedente = c.zInizio;
      c.xAttuale = c.xFine, c.yAttuale = c.yFine, c.zAttuale = c.zFine;
      c.energia = c.energiaDopo;
      if (c.prima != regioneDentro) break;
    }
  }
  EXPECT_GT(verificati, 20);
  EXPECT_GT(inCarbonio, 10);
  EXPECT_LT(inCarbonio, verificati);  // some come back up into the copper
}

}  // namespace

namespace {

// A run's recorders, block after block, and what they hold.
struct Corsa {
  RunRecorders r;
  const FateCounts& Fates() const { return r.Fates(); }
  template <class R>
  const Histogram& H() const { return r.Get<R>().Values(); }
  // The summary's energy balance.
  nlohmann::ordered_json Bilancio(const Experiment& x) const {
    RunDescription run;
    run.energyKev = x.energyKev;
    run.sample = &x.sample;
    return SummaryJson(run, r)["energy_balance"];
  }
};

Corsa Esegui(const Experiment& x, uint64_t electrons, uint32_t seed) {
  Corsa c{RunRecorders(x)};
  const RunRecorders vuoti(x);
  BlockEngine<RunRecorders> engine(x);
  for (uint64_t b = 0; b < BlockCount(electrons); ++b) {
    RunRecorders blocco = vuoti;
    engine.Run(BlockFirst(b), BlockSize(electrons, b), BlockSeed(seed, b), blocco);
    c.r.Add(blocco);
  }
  return c;
}

// |z| of the difference of two fractions of n electrons each.
double ZDueProporzioni(uint64_t a, uint64_t b, uint64_t n) {
  const double pa = static_cast<double>(a) / n, pb = static_cast<double>(b) / n, p = (pa + pb) / 2;
  return std::fabs(pa - pb) / std::sqrt(2 * p * (1 - p) / n);
}

// Two-sample chi-square of equal-sized samples over bins grouped by `gruppo`,
// against its degrees of freedom.
struct ChiQuadro {
  double valore = 0;
  int gradi = -1;
};
ChiQuadro DueCampioni(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b, size_t gruppo) {
  ChiQuadro c;
  for (size_t i = 0; i < a.size(); i += gruppo) {
    double sa = 0, sb = 0;
    for (size_t j = i; j < i + gruppo && j < a.size(); ++j) sa += a[j], sb += b[j];
    if (sa + sb == 0) continue;
    c.valore += (sa - sb) * (sa - sb) / (sa + sb);
    ++c.gradi;
  }
  return c;
}

}  // namespace

TEST_F(Strati, LayersOfOneMaterialChangeOnlyTheStream) {
  // Cu, 200 nm thick: about a half of the electrons get through at 20 keV.
  const uint64_t n = 6000;
  const Experiment uno = Pila(29, {}, 20, 1, 0.2, 1);
  const Corsa a = Esegui(uno, n, 11);
  // Two and three layers, and the most a stack holds, 12 nm each: every
  // electron then crosses interfaces again and again.
  const std::vector<LayerSpec> sedici(15, Di(29, 12));
  for (const std::vector<LayerSpec>& specs : {std::vector<LayerSpec>{Di(29, 37)},
                                              std::vector<LayerSpec>{Di(29, 20), Di(29, 150)}, sedici}) {
    const Experiment pila = Pila(29, specs, 20, 1, 0.2, 1);
    const Corsa b = Esegui(pila, n, 11);
    ASSERT_NE(a.Fates().steps, b.Fates().steps);
    for (ElectronFate f : {ElectronFate::backscattered, ElectronFate::transmitted, ElectronFate::absorbed})
      EXPECT_LT(ZDueProporzioni(a.Fates().Of(f), b.Fates().Of(f), n), 4.0) << static_cast<int>(f);
    for (const auto& [ha, hb] :
         {std::pair{&a.H<MaxDepthRecorder>(), &b.H<MaxDepthRecorder>()},
          std::pair{&a.H<StopDepthRecorder>(), &b.H<StopDepthRecorder>()},
          std::pair{&a.H<TransmittedEnergyRecorder>(), &b.H<TransmittedEnergyRecorder>()}}) {
      const ChiQuadro c = DueCampioni(ha->Counts(), hb->Counts(), ha->Counts().size() / 20);
      ASSERT_GT(c.gradi, 5);
      EXPECT_LT(c.valore, c.gradi + 5 * std::sqrt(2.0 * c.gradi)) << c.gradi;
    }
  }
}

TEST_F(Strati, TheBeamsEnergyIsAllAccountedFor) {
  const struct {
    const char* nome;
    int top;
    std::vector<LayerSpec> specs;
    double dy;
  } casi[] = {
      {"one layer", 29, {}, 0.3},
      {"Cu on C", 29, {Di(6, 50)}, 0.5},
      {"C on Cu", 6, {Di(29, 100)}, 0.5},
      {"three, thinner than a step", 29, {Di(6, 0.5), Di(14, 1)}, 2},
      {"film on a thin substrate", 22, {Di(13, 30), Di(6, 100)}, 0.2},
  };
  const uint64_t n = 2000;
  for (const auto& c : casi) {
    const Experiment x = Pila(c.top, c.specs, 15, 1, c.dy, 1);
    const Corsa r = Esegui(x, n, 3);
    const LayerDepositRecorder& strati = r.r.Get<LayerDepositRecorder>();
    double depositato = 0;
    for (int k = 0; k < x.layers.count; ++k) {
      EXPECT_GT(strati.DepositedKev(k), 0) << c.nome << " layer " << k;
      depositato += strati.DepositedKev(k);
    }
    for (int k = x.layers.count; k < maxLayers; ++k) EXPECT_EQ(strati.DepositedKev(k), 0) << c.nome;
    const nlohmann::ordered_json b = r.Bilancio(x);
    double uscito = 0;
    for (const char* key : {"backscattered_kev", "transmitted_kev", "side_kev", "missed_kev", "at_step_limit_kev"})
      uscito += b[key].get<double>();
    EXPECT_NEAR(depositato + uscito, n * 15.0, 1e-9 * n * 15.0) << c.nome;
    // The distributions' account of the deposits agrees.
    EXPECT_NEAR(depositato, b["deposited_kev"].get<double>(), 1e-9 * n * 15.0) << c.nome;
  }
}

TEST_F(Strati, ATiltMovesTheSourceOnly) {
  Experiment x = Pila(29, {}, 20, 20, 20, 20);
  const Experiment diritto = x;
  TiltBeam(x, 0);
  EXPECT_EQ(x.source.x, diritto.source.x);
  EXPECT_EQ(x.source.y, diritto.source.y);
  TiltBeam(x, 30);
  EXPECT_EQ(x.tiltDeg, 30.0);
  EXPECT_DOUBLE_EQ(x.source.x, diritto.entry.x - 100.0);
  EXPECT_DOUBLE_EQ(x.source.y, diritto.entry.y + 200.0 * std::sqrt(3.0) / 2);
  EXPECT_EQ(x.source.z, diritto.entry.z);
  EXPECT_EQ(x.entry.y, diritto.entry.y);

  // The model's classic trend: a tilted sample sends more electrons back.
  const uint64_t n = 3000;
  Experiment inclinato = diritto;
  TiltBeam(inclinato, 60);
  const Corsa a = Esegui(diritto, n, 5), b = Esegui(inclinato, n, 5);
  const double etaA = static_cast<double>(a.Fates().Of(ElectronFate::backscattered)) / n;
  const double etaB = static_cast<double>(b.Fates().Of(ElectronFate::backscattered)) / n;
  EXPECT_GT(etaB - etaA, 0.08) << etaA << " " << etaB;
}
