// Which segments of a stored trajectory are drawn, in which colour.
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>
#include "riferimentoSegmenti.h"
#include "sim/myMcFunctions.h"
#include "view/traiettorieGL.h"

namespace {

// Scratch ring: static storage, it is large.
Fascio anello;

constexpr int slot = 7;

void Svuota() {
  for (int s = 0; s < slotFascio; ++s)
    for (int p = 0; p < puntiTraiettoria; ++p) {
      anello.traiettoriaX[s][p] = anello.traiettoriaY[s][p] = anello.traiettoriaZ[s][p] = puntoVuoto;
      anello.coloreR[s][p] = anello.coloreG[s][p] = anello.coloreB[s][p] = 0.0f;
      anello.regione[s][p] = regioneUscito;
    }
  anello.elettroneCorrente = 0;
}

// A trajectory of n steps inside the sample, as the driver leaves it.
void Traiettoria(int n) {
  for (int p = 0; p <= n; ++p) {
    anello.traiettoriaX[slot][p] = 0.01 * p;
    anello.traiettoriaY[slot][p] = 0.3 - 0.02 * p;
    anello.traiettoriaZ[slot][p] = -0.005 * p;
    anello.regione[slot][p] = p == 0 ? regioneUscito : regioneDentro;
  }
  for (int p = 0; p < n; ++p) {
    anello.coloreR[slot][p] = 0.1f * (p + 1);
    anello.coloreG[slot][p] = 0.5f;
    anello.coloreB[slot][p] = 1.0f - 0.1f * p;
  }
}

struct Caso {
  const char* nome;
  std::function<void()> prepara;
  std::vector<int> segmenti;  // j of the segments from point j to j + 1, in order
};

class Segmenti : public ::testing::TestWithParam<Caso> {};

TEST_P(Segmenti, DrawnAsTheRuleSays) {
  const Caso& c = GetParam();
  Svuota();
  c.prepara();
  // A new drawing, as the window's first frame finds it: every slot is built.
  const auto disegno = std::make_unique<TraiettorieGL>();
  disegno->Aggiorna(anello);

  ASSERT_EQ(disegno->Segmenti(slot), static_cast<int>(c.segmenti.size()));
  EXPECT_EQ(SegmentiDisegnabili(anello, slot), static_cast<int>(c.segmenti.size()));
  const float* v = disegno->Vertici(slot);
  const float* col = disegno->Colori(slot);
  for (size_t k = 0; k < c.segmenti.size(); ++k) {
    const int j = c.segmenti[k];
    SCOPED_TRACE(testing::Message() << "segment " << j);
    for (int e = 0; e < 2; ++e) {
      const float* vv = v + 6 * k + 3 * e;
      const float* cc = col + 6 * k + 3 * e;
      EXPECT_EQ(vv[0], static_cast<float>(anello.traiettoriaX[slot][j + e]));
      EXPECT_EQ(vv[1], static_cast<float>(anello.traiettoriaY[slot][j + e]));
      EXPECT_EQ(vv[2], static_cast<float>(anello.traiettoriaZ[slot][j + e]));
      // Both ends carry the colour of the segment's start point.
      EXPECT_EQ(cc[0], anello.coloreR[slot][j]);
      EXPECT_EQ(cc[1], anello.coloreG[slot][j]);
      EXPECT_EQ(cc[2], anello.coloreB[slot][j]);
    }
  }
  for (int s = 0; s < slotFascio; ++s) {
    if (s == slot) continue;
    EXPECT_EQ(disegno->Segmenti(s), 0) << "slot " << s;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Regole, Segmenti,
    ::testing::Values(
        Caso{"EmptySlot", [] {}, {}},
        Caso{"OneStepDrawsNothing", [] { Traiettoria(1); }, {}},
        Caso{"ThreeStepsInsideDrawTwo", [] { Traiettoria(3); }, {1, 2}},
        Caso{"EmptyPointCutsBothNeighbours",
             [] {
               Traiettoria(6);
               anello.traiettoriaY[slot][3] = puntoVuoto;
             },
             {1, 4, 5}},
        Caso{"BlackStartIsSkipped",
             [] {
               Traiettoria(4);
               anello.coloreR[slot][2] = anello.coloreG[slot][2] = anello.coloreB[slot][2] = 0.0f;
             },
             {1, 3}},
        Caso{"NegativeCountsAsBlack",
             [] {
               Traiettoria(4);
               anello.coloreR[slot][2] = -0.2f;
               anello.coloreG[slot][2] = 0.0f;
               anello.coloreB[slot][2] = -1.0f;
             },
             {1, 3}},
        Caso{"OneChannelAboveZeroIsDrawn",
             [] {
               Traiettoria(4);
               anello.coloreR[slot][2] = anello.coloreG[slot][2] = 0.0f;
               anello.coloreB[slot][2] = 1e-6f;
             },
             {1, 2, 3}},
        Caso{"FlightAfterTheLastInsidePointIsNotDrawn",
             [] {
               Traiettoria(6);
               // Left the sample after point 3: points 4 to 6 fly on, code 5.
               for (int p = 4; p <= 6; ++p) anello.regione[slot][p] = regioneUscito;
             },
             {1, 2, 3}},
        Caso{"OutsidePointsBeforeAReturnAreDrawn",
             [] {
               Traiettoria(5);
               anello.regione[slot][3] = regioneFuori;
             },
             {1, 2, 3, 4}},
        Caso{"FullLengthTrajectory", [] { Traiettoria(maxFreePath); },
             [] {
               std::vector<int> tutti;
               for (int j = 1; j < maxFreePath; ++j) tutti.push_back(j);
               return tutti;
             }()}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

}  // namespace
