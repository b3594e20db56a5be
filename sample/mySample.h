#pragma once
#include <string>

class _Atomi;

constexpr int maxCostituenti = 10;

// The sample: a box of one composition, with its derived mean quantities.
class _Campione {
public:
  double centroY, centroX, centroZ;
  double dimY, dimX, dimZ;
  double xMax, xMin;
  double yMax, yMin;
  double zMax, zMin;
  float coloreR, coloreG, coloreB;
  double densita[maxCostituenti];
  double numeroAtomico[maxCostituenti];
  double numeroAtomi[maxCostituenti];  // whole for a formula; atom fractions for mass fractions
  double densitaMedia;
  double pesoAtomicoMedio;
  double numeroAtomicoMedio;
  double potenzialeIonizzazione;
  double totaleAtomi;

  _Campione();
  void Azzera();
  // Bounds and mean quantities from the sizes and the constituents.
  void CalcolaMedie(const _Atomi& atomi);
  // The program's sample: CalcolaMedie on its element table, and the
  // electron counters reset for the new experiment.
  void SistemaCampione();
  void disegnaCampione(bool tutteLeFacce);  // window program only
};

// The start-up sample (the sample file at `percorso` is scanned for its headers).
void definisciCampione(_Campione& campione, const _Atomi& atomi, const std::string& percorso);
