#pragma once
// What the engine benchmarks share: the experiments they run, a calculator
// stepping inside the sample as the driver does, the same arithmetic without
// the bookkeeping, and the count of inside steps of a block.
#include <cstdint>
#include "records/runRecorders.h"
#include "sim/blockEngine.h"
#include "sim/deflection.h"

namespace banco {

// The calling thread's CPU time in ns: a shared machine disturbs it less than the wall clock.
double NsCpu();


// The program's tables read once (start-up echoes silenced); then the
// program's sample set to element z, an (nm x nm x nm) box, kev. The returned
// experiment is a copy: later calls do not change it.
Experiment Esperimento(int z, double kev, double nm = 20000.0);

// Scattering steps from the centre of the sample at the beam energy: every
// step goes through Calcola::CalcolaStep and moves the points on as the
// driver does, so that each step starts where the last one ended. The energy
// is put back each time, and the electron back to the centre after
// passiPerGiro steps or if a step ends outside (rare at 20 keV in a 20 um
// cube, where paths are nanometres long).
class PassiDentro {
public:
  static constexpr int passiPerGiro = 1024;
  PassiDentro(const Experiment& x, uint32_t seme);
  PassiDentro(const PassiDentro&) = delete;
  PassiDentro& operator=(const PassiDentro&) = delete;

  void Passo() {
    calc_.energia = x_.energyKev;
    calc_.CalcolaStep(1);
    calc_.xPrecedente = calc_.xInizio, calc_.yPrecedente = calc_.yInizio, calc_.zPrecedente = calc_.zInizio;
    calc_.xAttuale = calc_.xFine, calc_.yAttuale = calc_.yFine, calc_.zAttuale = calc_.zFine;
    if (calc_.prima != regioneDentro || ++fatti_ == passiPerGiro) Riparti();
  }
  const Calcola& Calc() const { return calc_; }

private:
  void Riparti();
  const Experiment& x_;
  StatoMt stato_;
  _MtRandom caso_;
  Calcola calc_;
  int fatti_ = 0;
};

// The arithmetic of one scattering step and nothing else: the screening
// parameter, cross-section, mean free path, the three draws, -ln r1, the
// polar angle, the deflection (sine and cosine of both angles), the energy
// loss. Z^0.67 is taken once, as the engine keeps it. The deflected direction
// feeds the next step, as the positions do in the engine.
class SoloMatematica {
public:
  SoloMatematica(const Experiment& x, uint32_t seme);
  SoloMatematica(const SoloMatematica&) = delete;
  SoloMatematica& operator=(const SoloMatematica&) = delete;

  // Returns the energy after the step, so that nothing can be left out.
  double Passo();
  const Direzione& Dir() const { return dir_; }

private:
  const _Campione& c_;
  double energia_;
  double zPow_;
  StatoMt stato_;
  _MtRandom caso_;
  Direzione dir_{0.0, 0.0, 1.0};
  int fatti_ = 0;
};

// One block of the summary run counted as BlockEngine::Run follows it.
struct ContoBlocco {
  uint64_t passiDentro = 0;  // steps that started inside the sample (scattering steps)
  uint64_t passiFatti = 0;   // all steps computed
  uint64_t passiTotali = 0;  // the points a full run stores, as the tally counts them
};
// `chiave` is the block key (BlockSeed), seeded as the engine seeds a block.
ContoBlocco ContaBlocco(const Experiment& x, uint64_t elettroni, uint64_t chiave);

}  // namespace banco
