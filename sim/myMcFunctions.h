#pragma once

// The record of the electron being followed. Positions are in the openGL
// frame (micrometres, y up, beam toward -y) between steps.
class Calcola {
public:
  double xPrecedente, xAttuale;
  double yPrecedente, yAttuale;
  double zPrecedente, zAttuale;
  double energia;
  double energiaDopo;
  double scala;
  int prima;
  double freePath;
  double xInizio, xFine;
  double yInizio, yFine;
  double zInizio, zFine;
  double r1Max, r1Min, r2Max, r2Min, r3Max, r3Min;

  Calcola();

  void TraiettoriaNelCampione();
  int CalcolaStep(int step);
  // After a trajectory: the electron is still inside with energy to spare,
  // that is, it ran out of steps.
  bool EnergiaFinaleTroppoAlta() const;

  int DoveSono(bool attuale);
  int CercaCambioFase(int step);
  bool ContenutoInSegmento(double s1, double s2, double s3, double e1, double e2, double e3,
                           double p1, double p2, double p3);

  void TrasformaDaopenGLAJoy();
  void TrasformaDaJoyAopenGL();
  void TrasformaDaopenGLAsistemaRette();
  void TrasformaDaSitemaRetteAopenGL();
};

constexpr int maxFreePath = 3000;
constexpr double energiaMinima = 0.5;  // keV: below this the electron is no longer followed

int WoBinIch(double x, double y, double z);
void calcola();
