#pragma once
// The window's counts (g_varnisk.datiFinestra) bound to the engine and
// written as the batch runner's records.
#include <nlohmann/json.hpp>
#include <string>

#include "state/datiFinestra.h"

RaccoltaFinestra& DatiFinestra();
// The window's recorders, and the fates they have counted.
const RunRecorders& RegistriFinestra();
const FateCounts& ConteggiFinestra();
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
