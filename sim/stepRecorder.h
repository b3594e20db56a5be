#pragma once
// What the trajectory driver (Calcola::Segui) hands a recorder: the start of
// an electron, each of its steps, and its end with its fate. A recorder
// stores or tallies what it needs of these and never sees the calculator.
//   void BeginElectron(const ElectronStart& start);  // before the first step
//   void Step(const StepView& step);                 // after every step
//   void EndElectron(const ElectronEnd& end);        // once, with the fate
// A compile-time contract rather than a virtual interface: the driver is
// instantiated for its recorders, so the per-step calls are direct and inlined.
#include "beam/incidentRay.h"

struct LayerMaterial;
struct EsitoPercorso;

enum class ElectronFate { missed, absorbed, backscattered, transmitted, side };
constexpr int fateCount = 5;

struct ElectronStart {
  PointUm entry;     // the first step's start, um
  bool entryInside;  // that point lies in the sample
  double beamKev;
};

// One step, as it was made.
struct StepView {
  int index;                        // 1 for the electron's first step
  PointUm start, end;               // um, drawing frame
  double energyBeforeKev, energyAfterKev;  // after == before for a flight outside
  bool startedInside;               // a scattering step, which loses energy
  bool endsInside;                  // its end lies in the sample
  int endRegion;                    // the end's region code, as the ring stores it
  int layer;                        // the layer it was made in (0 for a homogeneous box); inside steps only
  const LayerMaterial* material;    // that layer's material; null for a step that began outside
};

struct ElectronEnd {
  const EsitoPercorso& report;  // the driver's account of the electron
  ElectronFate fate;
  bool stillGoing;  // inside with energy to spare after its last step: it ran out of steps
  int lastLayer;    // the layer of its last step inside (0 when none)
  double beamKev;
};

template <class R>
concept StepRecorder = requires(R& r, const ElectronStart& start, const StepView& step, const ElectronEnd& end) {
  r.BeginElectron(start);
  r.Step(step);
  r.EndElectron(end);
};
