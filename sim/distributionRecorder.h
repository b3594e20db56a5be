#pragma once
// Fills the distributions of a run while the driver follows an electron:
// where each step's energy loss goes, how deep the electron gets, the
// direction it leaves in; then, once its fate is known, its own bins.
#include <cmath>
#include <numbers>
#include "sim/destino.h"
#include "sim/istogrammi.h"
#include "sim/myMcFunctions.h"

// A step recorder (sim/stepRecorder.h): Passo and Chiudi are the driver's calls.
class DistributionRecorder {
public:
  DistributionRecorder(const _Campione& campione, double xAsse, double zAsse, Histograms& h)
      : c_(campione), xAsse_(xAsse), zAsse_(zAsse), h_(h) {}

  // Before the first step: the entry point may already be inside.
  void Begin(const Calcola& calc) {
    maxDepth_ = WoBinIch(c_, calc.xAttuale, calc.yAttuale, calc.zAttuale) == regioneDentro
                    ? DepthNm(c_, calc.yAttuale)
                    : -1.0;
    uscita_[0] = uscita_[1] = uscita_[2] = 0.0;
  }

  void Passo(int, const Calcola& calc, double, bool partitoDentro) {
    const bool dentro = calc.prima == regioneDentro;
    if (dentro) maxDepth_ = std::fmax(maxDepth_, DepthNm(c_, calc.yFine));
    if (!partitoDentro) return;  // a straight flight outside loses nothing
    const double dx = calc.xFine - calc.xInizio, dy = calc.yFine - calc.yInizio, dz = calc.zFine - calc.zInizio;
    // A step charged with its whole path: its loss goes to the middle of the
    // part of it inside the box.
    const double t = dentro ? 0.5 : 0.5 * PartInside(calc.xInizio, calc.yInizio, calc.zInizio, dx, dy, dz);
    Deposit(calc.xInizio + t * dx, calc.yInizio + t * dy, calc.energia - calc.energiaDopo);
    if (!dentro) uscita_[0] = dx, uscita_[1] = dy, uscita_[2] = dz;
  }

  void Chiudi(const EsitoPercorso&) {}

  // The electron's own bins, from its fate and the driver's report.
  void Finish(ElectronFate fate, const EsitoPercorso& e, double energiaFascio) {
    const double rapporto = e.energiaFinale / energiaFascio;
    if (fate != ElectronFate::missed) h_.maxDepth.Add(maxDepth_);
    switch (fate) {
      case ElectronFate::backscattered: {
        h_.backscatteredEnergy.Add(rapporto);
        const double l = std::sqrt(uscita_[0] * uscita_[0] + uscita_[1] * uscita_[1] + uscita_[2] * uscita_[2]);
        if (l > 0) h_.backscatteredAngle.Add(std::acos(std::fmin(1.0, uscita_[1] / l)) * 180.0 / std::numbers::pi);
        break;
      }
      case ElectronFate::transmitted: h_.transmittedEnergy.Add(rapporto); break;
      case ElectronFate::absorbed:
        h_.stopDepth.Add(DepthNm(c_, e.yDentro));
        h_.stopRadius.Add(RadiusNm(e.xDentro, e.zDentro, xAsse_, zAsse_));
        // An electron that stopped gives what it has left where it stopped;
        // one still going at the step limit keeps it.
        if (e.energiaFinale < energiaMinima) Deposit(e.xDentro, e.yDentro, e.energiaFinale);
        break;
      default: break;
    }
  }

private:
  const _Campione& c_;
  double xAsse_, zAsse_;
  Histograms& h_;
  double maxDepth_ = -1.0;
  double uscita_[3] = {0, 0, 0};

  void Deposit(double x, double y, double kev) {
    const double depth = DepthNm(c_, y), xNm = x * 1000.0;
    h_.depositDepth.Add(depth, xNm, kev);
    h_.depositMap.Add(depth, xNm, kev);
  }

  // Fraction of the segment from p along d that lies in the box, p inside.
  double PartInside(double px, double py, double pz, double dx, double dy, double dz) const {
    double t = 1.0;
    auto limit = [&t](double p, double d, double lo, double hi) {
      if (d > 0) t = std::fmin(t, (hi - p) / d);
      else if (d < 0) t = std::fmin(t, (lo - p) / d);
    };
    limit(px, dx, c_.xMin, c_.xMax);
    limit(py, dy, c_.yMin, c_.yMax);
    limit(pz, dz, c_.zMin, c_.zMax);
    return t > 0 ? t : 0.0;
  }
};
