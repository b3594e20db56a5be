#pragma once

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
  int numeroAtomi[maxCostituenti];
  double densitaMedia;
  double pesoAtomicoMedio;
  double numeroAtomicoMedio;
  double potenzialeIonizzazione;
  int totaleAtomi;

  _Campione();
  void Azzera();
  void SistemaCampione();
  void disegnaCampione(bool tutteLeFacce);  // window program only
};

void definisciCampione();
