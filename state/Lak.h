#pragma once

// Stepped scale from a list index to a value: fine steps low, coarse high.
class _Lak {
public:
  int Indice2Lak(int indice) const;
};

constexpr int primoIndiceEnergia = 1, ultimoIndiceEnergia = 18;
constexpr int primoIndiceDimensione = 10, ultimoIndiceDimensione = 113;
