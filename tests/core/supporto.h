#pragma once
// Helpers shared by the core tests: fixture paths, scratch files, and a
// fixture that puts the global simulation state into a known condition.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

#include "state/globali.h"
#include "records/runRecorders.h"
#include "sim/blocchi.h"

namespace prova {

// Path below tests/fixtures/core.
std::string Fixture(const std::string& relativo);

// A fresh, empty directory below the system's temporary directory.
std::string CartellaTemporanea();

// Writes the bytes exactly as given (no line-end translation); returns the path.
std::string ScriviFile(const std::string& cartella, const std::string& nome, const std::string& byte);

// Loads the fixture tables into fresh global tables (elements first).
void CaricaTabelleDiProva();

// Points a Calcola record's previous and current points.
void Posiziona(Calcola& c, double xp, double yp, double zp, double xa, double ya, double za);

// Seeds the shared generator (through the key-array seeding with 624 keys)
// so that its next raw outputs are exactly the given ones, at most 200.
void ImponiUsciteGrezze(const std::vector<uint32_t>& uscite);

// Last point of a ring slot whose coordinates are not the empty value.
int UltimoPunto(int slot);

// Everything a run's recorders hold, as text (summary keys, exact sums, every
// bin): two runs with equal texts recorded the same bits.
std::string Impronta(const RunRecorders& r);

// Global state that every engine test starts from: fixture tables, the
// default sample, a 10 keV beam, seed 5489, flags clear, and the engine's
// warning captured instead of printed.
class StatoCore : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Defines a cube of side lato (µm) of the current composition, centred on
  // the origin, and redefines the beam.
  static void Cubo(double lato);
  // Makes sample1 a single element of the loaded table (sizes unchanged).
  static void Elemento(int z);
  // sample1 of element z (of the test table, 1..30) in a box of the given
  // sizes (um), a beam of keV onto it, as the engine takes them.
  static Experiment Box(int z, double keV, double dx, double dy, double dz);

  static int avvisiMostrati;
  static wxString ultimoTesto, ultimoTitolo;

private:
  static void Cattura(const wxString& testo, const wxString& titolo);
};

}  // namespace prova
