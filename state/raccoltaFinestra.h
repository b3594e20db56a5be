#pragma once
// What the window has counted since the last change of the experiment: the
// fates and distributions of every electron it followed, in the batch
// runner's records, and how its generator was seeded.
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "sim/seguiElettrone.h"

struct RaccoltaFinestra {
  RunCounts raccolta;
  Histograms istogrammi;
  std::chrono::steady_clock::time_point inizio;  // of the experiment
  bool semeFisso = false;                        // --seed: the generator started from `seme`
  uint32_t seme = 0;
};

RaccoltaFinestra& DatiFinestra();
const Tally& ConteggiFinestra();
// Binds the record to the engine: every electron the window follows is
// counted from now on, and a new experiment starts it again.
void CollegaRaccoltaFinestra();

// The sample's material as the batch runner names it: the element's symbol
// and atomic number, or the compound's name and code; an empty name when the
// sample is neither (a composition made by hand).
struct MaterialeCampione {
  bool composto = false;
  int numero = 0;
  std::string nome;
};
MaterialeCampione MaterialeDelCampione();

// The batch runner's records of the window's experiment: its summary object
// (seed null when the clock seeded the generator), its distributions, and
// the summary as a CSV header and row.
nlohmann::ordered_json RiassuntoJson();
nlohmann::ordered_json IstogrammiJson();
std::string RiassuntoCsv();
