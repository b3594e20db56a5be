#pragma once
#include <cstdint>

constexpr int slotAtomi = 100;      // slot = atomic number, 1..99
constexpr int ultimoElemento = 99;
constexpr int slotComposti = 101;
constexpr int maxElementiComposto = 8;
constexpr int caratteriNome = 26;
constexpr int ultimoSlotCompostoInLista = 99;

inline bool NumeroAtomicoValido(int z) { return z >= 1 && z <= ultimoElemento; }

// Table of elements.
class _Atomi {
public:
  int32_t numeroAtomico[slotAtomi];
  double pesoAtomico[slotAtomi];
  char simbolo1[slotAtomi];
  char simbolo2[slotAtomi];
  double densita[slotAtomi];
  int recordLetti = -1;  // records read by the last LeggiDati; -1 when the file could not be opened

  _Atomi();
  void LeggiDati();  // the program's table, from its data directory
  void LeggiDati(const char* percorso);
  // Atomic weight of element z; 0 for a number outside 1..99.
  double PesoAtomicoDi(int z) const { return NumeroAtomicoValido(z) ? pesoAtomico[z] : 0.0; }
};

// Table of compounds.
class _Composti {
public:
  int32_t codice[slotComposti];
  char nome[caratteriNome][slotComposti];
  int32_t numeroElementi[slotComposti];
  int32_t totaleAtomi[slotComposti];
  int32_t zElemento[maxElementiComposto][slotComposti];
  double atomiElemento[maxElementiComposto][slotComposti];
  double densita[slotComposti];
  int recordLetti = -1;  // records read by the last LeggiDati; -1 when the file could not be opened

  _Composti();
  void Azzera();
  void AzzeraSlot(int slot);
  // Records are checked against an element table; the argument-free forms
  // use the program's (and its data directory).
  void LeggiDati();
  void LeggiDati(const char* percorso);
  void LeggiDati(const char* percorso, const _Atomi& atomi);
  // Whether slot c holds a compound that is offered and can be applied: a
  // positive density and a valid formula.
  bool Utilizzabile(int c) const;
  bool Utilizzabile(int c, const _Atomi& atomi) const;
  // At most 8 elements, atomic numbers in 1..99, positive formula mass (or no
  // element at all). Records that fail this are refused on reading.
  bool FormulaValida(int c) const;
  bool FormulaValida(int c, const _Atomi& atomi) const;
  // The slot the selection list offers for a compound number (slots 0..99,
  // usable ones only), or -1.
  int SlotDelCodice(long codice) const;
  int SlotDelCodice(long codice, const _Atomi& atomi) const;
  double MassaFormula(int c) const;
  double MassaFormula(int c, const _Atomi& atomi) const;
};
