#include "bench/core/banco.h"
#include <ctime>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <benchmark/benchmark.h>
#include "state/globali.h"
#include "sample/percorsi.h"
#include "sim/crossSection.h"
#include "sim/energyLoss.h"
#include "sim/freePath.h"
#include "sim/percorso.h"
#include "state/applicaScelta.h"

namespace banco {

double NsCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e9 + t.tv_nsec;
}


namespace {
bool tabelleLette = false;

// Start-up echoes the sample file's headers on stdout, where the benchmark
// report goes.
void LeggiTabelle() {
  if (tabelleLette) return;
  g_varnisk.cartellaDati.ImpostaCartellaDati(VARNISK_SOURCE_DIR);
  std::fflush(stdout);
  const int salvato = dup(STDOUT_FILENO);
  if (FILE* nulla = std::fopen("/dev/null", "w")) {
    dup2(fileno(nulla), STDOUT_FILENO);
    std::fclose(nulla);
  }
  mySysInit();
  std::fflush(stdout);
  if (salvato >= 0) {
    dup2(salvato, STDOUT_FILENO);
    close(salvato);
  }
  tabelleLette = true;
}
}  // namespace

Experiment Esperimento(int z, double kev, double nm) {
  LeggiTabelle();
  ApplicaElemento(z);
  ApplicaDimensione(modoDimensioneX, nm);
  ApplicaDimensione(modoDimensioneY, nm);
  ApplicaDimensione(modoDimensioneZ, nm);
  ApplicaEnergia(kev);
  return ExperimentOf(sample1, beam);
}

PassiDentro::PassiDentro(const Experiment& x, uint32_t seme) : x_(x), caso_(stato_) {
  caso_.generatore.seed(seme);
  calc_.Collega(x_.sample, caso_);
  Riparti();
}

void PassiDentro::Riparti() {
  const _Campione& c = x_.sample;
  calc_.xAttuale = c.centroX, calc_.yAttuale = c.centroY, calc_.zAttuale = c.centroZ;
  calc_.xPrecedente = c.centroX, calc_.yPrecedente = c.centroY + 0.001, calc_.zPrecedente = c.centroZ;
  fatti_ = 0;
}

SoloMatematica::SoloMatematica(const Experiment& x, uint32_t seme)
    : c_(x.sample), energia_(x.energyKev), zPow_(ZPow067(x.sample.numeroAtomicoMedio)), caso_(stato_) {
  caso_.generatore.seed(seme);
}

double SoloMatematica::Passo() {
  // The engine reads the energy and the material from memory at every step.
  // Should the compiler see through the call (link-time optimisation),
  // laundering the energy keeps it from taking the per-step arithmetic out of
  // the benchmark's loop.
  double e = energia_;
#if defined(__x86_64__)
  asm volatile("" : "+x"(e));
#else
  benchmark::DoNotOptimize(e);
#endif
  const double rho = c_.densitaMedia, pesoA = c_.pesoAtomicoMedio, z = c_.numeroAtomicoMedio,
               j = c_.potenzialeIonizzazione;
  const double alpha = ScreeningAlpha(zPow_, e);
  const double sigma = CrossSectionCm2(z, e, alpha);
  const double lambda = MeanFreePathCm(pesoA, rho, sigma);
  double r1 = caso_.GeneraDoubleCasuale(0.0, 1.0);
  while (r1 == 0.0) r1 = caso_.GeneraDoubleCasuale(0.0, 1.0);
  const double s = FreePathCm(lambda, r1);
  const double theta = ScatteringAngle(alpha, caso_.GeneraDoubleCasuale(0.0, 1.0));
  const double phi = 2.0 * std::numbers::pi * caso_.GeneraDoubleCasuale(0.0, 1000.0);
  dir_ = Deflect(dir_, theta, phi);
  if (++fatti_ == PassiDentro::passiPerGiro) dir_ = {0.0, 0.0, 1.0}, fatti_ = 0;
  return e - EnergyLossKev(rho, z, pesoA, e, j, s);
}

namespace {
// Counts the steps whose start was inside: those are the ones that scatter.
struct ContaDentro {
  const _Campione& c;
  ContoBlocco& conto;
  void BeginElectron(const ElectronStart&) {}
  void Step(const StepView& s) { conto.passiDentro += s.startedInside ? 1 : 0; }
  void EndElectron(const ElectronEnd& e) {
    conto.passiFatti += static_cast<uint64_t>(e.report.passiFatti);
    conto.passiTotali += static_cast<uint64_t>(e.report.ultimoPunto);
  }
};
}  // namespace

ContoBlocco ContaBlocco(const Experiment& x, uint64_t elettroni, uint64_t chiave) {
  StatoMt stato;
  _MtRandom caso(stato);
  SeedBlockStream(caso.generatore, chiave);
  Calcola calc;
  calc.Collega(x.sample, caso);
  ImpostazioniPercorso imp;  // as BlockEngine::Run without a sink
  imp.maxPassi = x.maxSteps;
  imp.fermaAllUscita = true;
  ContoBlocco conto;
  ContaDentro registro{x.sample, conto};
  for (uint64_t e = 0; e < elettroni; ++e) {
    StartElectron(calc, x);
    calc.Segui(x.energyKev, imp, registro);
  }
  return conto;
}

}  // namespace banco
