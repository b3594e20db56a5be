#pragma once
#include <cstdint>
#include "beam/myBeam.h"
#include "sample/materiali.h"
#include "sample/mySample.h"
#include "sim/MtRandom.h"
#include "sim/myMcFunctions.h"
#include "state/datiFinestra.h"

// Shared services of the program.
class _varGlobali {
public:
  _MtRandom mtRandom;
  bool inChiusura = false;  // stop flag: closing has been confirmed

  // The window's experiment as the batch runner's records count it.
  RaccoltaFinestra datiFinestra;
};

extern _Atomi Atomo;
extern _Composti Composto;
extern _Campione sample1;
extern Calcola calc;
extern Fascio beam;
extern _varGlobali g_varnisk;

extern double counterEnergia;
extern uint32_t counterElettroni;
extern bool pausa;
extern bool oneTime;
extern float bgColorRed, bgColorGreen, bgColorBlue;

// The window's electrons are also counted (fates, distributions) in this
// record while one is set; nullptr stops the counting.
struct Raccolta;
void ImpostaRaccolta(Raccolta* raccolta);
// A new experiment (sample, size or energy): the bound record starts again,
// its distributions remade for the new box, and `alNuovo` (if set) is told.
void NuovoEsperimento();
void ImpostaAlNuovoEsperimento(void (*alNuovo)());

// Start-up of the simulation state: finds the data (see TrovaDati), reads the
// tables, defines the sample and the beam.
void mySysInit();
