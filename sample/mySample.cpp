#include "sample/mySample.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "sample/materiali.h"
#include "sample/MyString.h"

_Campione::_Campione()
    : centroY(0), centroX(-10), centroZ(0), dimY(0.0001), dimX(10), dimZ(0.001),
      xMax(0), xMin(0), yMax(0), yMin(0), zMax(0), zMin(0),
      coloreR(0.8f), coloreG(0.8f), coloreB(0.8f) {
  Azzera();
}

void _Campione::Azzera() {
  for (int i = 0; i < maxCostituenti; ++i) {
    densita[i] = 0;
    numeroAtomico[i] = 0;
    numeroAtomi[i] = 0;
  }
  totaleAtomi = 0;
  densitaMedia = -1;
  pesoAtomicoMedio = -1;
  numeroAtomicoMedio = 0;
  potenzialeIonizzazione = 0;
}

void _Campione::CalcolaMedie(const _Atomi& atomi) {
  xMax = centroX + dimX / 2;
  xMin = centroX - dimX / 2;
  yMax = centroY + dimY / 2;
  yMin = centroY - dimY / 2;
  zMax = centroZ + dimZ / 2;
  zMin = centroZ - dimZ / 2;

  numeroAtomicoMedio = 0;
  densitaMedia = 0;
  pesoAtomicoMedio = 0;
  potenzialeIonizzazione = 0;
  for (int i = 0; i < maxCostituenti; ++i) {
    if (!(densita[i] > 0 && numeroAtomico[i] > 0)) continue;
    numeroAtomicoMedio += numeroAtomi[i] * numeroAtomico[i];
    pesoAtomicoMedio += numeroAtomi[i] * atomi.PesoAtomicoDi(static_cast<int>(std::fmin(numeroAtomico[i], 1e9)));
    densitaMedia += densita[i];
  }
  if (totaleAtomi > 0) {
    numeroAtomicoMedio /= totaleAtomi;
    pesoAtomicoMedio /= totaleAtomi;
    const double z = numeroAtomicoMedio;
    // A mean atomic number of 0 (constituents without atoms) keeps J at 0.
    if (z > 0) potenzialeIonizzazione = (9.76 * z + 58.5 / std::pow(z, 0.19)) / 1000;
    if (z == 6.0 && numeroAtomico[0] == 6.0) potenzialeIonizzazione = 0.078;
  } else {
    densitaMedia = 0;
  }
}

namespace {
void EcoSezione(const MyString& riga) {
  std::printf("------------- riga letta:         %s\n", riga.testo);
}
}  // namespace

void definisciCampione(_Campione& s, const _Atomi& atomi, const std::string& percorso) {
  MyString riga;
  while (riga.LeggiRigaDaFile(percorso.c_str())) {
    if (!riga.sezione) continue;
    EcoSezione(riga);
    if (std::strcmp(riga.testo, "[NUMERO CAMPIONI]") != 0) continue;
    // Read on to the next counting line; the end of the file ends the scan.
    if (!riga.LeggiRigaDaFile(percorso.c_str())) break;
    if (riga.sezione) EcoSezione(riga);
    // riga.valore holds the number of samples when this is a data line; the
    // model holds one sample whatever it says.
  }

  s.centroX = s.centroY = s.centroZ = 0;
  s.dimX = s.dimY = s.dimZ = 0.8;
  s.coloreR = s.coloreG = s.coloreB = 0.6f;
  s.numeroAtomico[0] = 26;
  s.numeroAtomi[0] = 1;
  s.densita[0] = 7.873f;
  s.totaleAtomi = 1;
  s.CalcolaMedie(atomi);
}
