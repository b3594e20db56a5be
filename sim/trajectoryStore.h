#pragma once
// Where a followed electron's points go, as the view draws them (point 0 the
// entry, colours by energy left, region codes): the beam's ring, one
// electron's own arrays, or nowhere; and what receives whole electrons from a
// block engine.
#include <concepts>
#include <cstdint>
#include <vector>
#include "beam/myBeam.h"
#include "sim/myMcFunctions.h"

// The straight flight after the last inside point is not drawn: from point
// `from` down, codes regioneFuori become regioneUscito up to the first other
// code.
void MarkFlightNotDrawn(int* regione, int from);

// Stores a followed electron in one slot of the beam's ring.
class RegistroAnello {
public:
  RegistroAnello(Fascio& fascio, int slot) : f_(fascio), c_(slot) {}

  void BeginElectron(const ElectronStart& start) { energiaFascio_ = start.beamKev; }

  void Step(const StepView& p) {
    const int s = p.index;
    f_.traiettoriaX[c_][s - 1] = p.start.x;
    f_.traiettoriaY[c_][s - 1] = p.start.y;
    f_.traiettoriaZ[c_][s - 1] = p.start.z;
    f_.traiettoriaX[c_][s] = p.end.x;
    f_.traiettoriaY[c_][s] = p.end.y;
    f_.traiettoriaZ[c_][s] = p.end.z;
    const float rapporto = static_cast<float>(p.energyAfterKev / energiaFascio_);
    f_.ImpostaColore(rapporto, s);
    f_.regione[c_][s] = p.endRegion;
  }

  // The pass starts at the slot's last point: codes past this electron's
  // last point may be an older electron's, and the pass reads them as the
  // window always has.
  void EndElectron(const ElectronEnd&) { MarkFlightNotDrawn(f_.regione[c_], maxFreePath); }

private:
  Fascio& f_;
  int c_;
  double energiaFascio_ = 1.0;
};

// The points of the one electron being followed, as the ring would hold
// them.
class SingleTrajectory {
public:
  explicit SingleTrajectory(int maxPassi);
  void BeginElectron(const ElectronStart& start) { energiaFascio_ = start.beamKev; }
  void Step(const StepView& step);
  void EndElectron(const ElectronEnd& end);

  int n = 0;       // last point
  int ultimo = 0;  // last point stored: n, or the last one computed when the flight was cut short
  int ultimoDentro = 0;
  std::vector<double> x, y, z;
  std::vector<float> r, g, b;
  std::vector<int> regione;

private:
  double energiaFascio_ = 1.0;
};

// Stores nothing: the summary needs only the driver's report.
struct NoStore {
  void BeginElectron(const ElectronStart&) {}
  void Step(const StepView&) {}
  void EndElectron(const ElectronEnd&) {}
};

// What a block engine hands every finished electron to, in electron order
// within the block:
//   bool NeedsWholeFlight() const;  // the straight flight after it left for good too
//   void Electron(uint64_t index, const SingleTrajectory& t);
// A compile-time contract like the per-step one (StepRecorder): trajectory
// consumers have one style, and the engine calls them without dispatch.
template <class S>
concept ElectronSink = requires(S& sink, const S& constSink, uint64_t index, const SingleTrajectory& t) {
  { constSink.NeedsWholeFlight() } -> std::convertible_to<bool>;
  sink.Electron(index, t);
};
