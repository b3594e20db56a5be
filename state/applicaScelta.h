#pragma once

// List modes of the selection windows.
enum ModoLista : int {
  modoElemento = 1,
  modoComposto = 2,
  modoEnergia = 3,
  modoDimensioneX = 4,
  modoDimensioneY = 5,
  modoDimensioneZ = 6,
};

// Each applies one choice to the shared sample or beam, with the
// recomputation and resets that choice needs. False when nothing was applied.
// An element or a compound makes the sample one layer of it. A material or an
// energy the chosen elastic model does not cover is refused with a warning.
bool ApplicaElemento(int slot);          // slot of the element table, 1..99
bool ApplicaComposto(int slot);          // slot of the compound table, 0..100
bool ApplicaEnergia(double keV);
// modo 4, 5 or 6; false, with a warning, when the box would be too thin for its layers.
bool ApplicaDimensione(int modo, double nanometri);

// Applies the row at position riga of a list in the given mode, as the list
// lays its rows out (elements from slot 1, compounds from slot 0, energies
// from scale index 1, sizes from scale index 10).
bool ApplicaScelta(int modo, int riga);
