#pragma once

class _Campione;

constexpr int slotFascio = 150;     // allocated slots; the ring uses 0..148
constexpr int ultimoSlotAnello = 148;
constexpr int puntiTraiettoria = 3001;

// A coordinate holding this value marks an absent point (compared exactly).
constexpr double puntoVuoto = static_cast<double>(-9.960196304131625e33f);

constexpr int regioneDentro = 1;
constexpr int regioneFuori = 4;
constexpr int regioneUscito = 5;

// The beam: incident ray, energy, and the ring of the last 149 trajectories.
// No constructor: the one instance is zero-filled static storage.
class Fascio {
public:
  int totaleElettroni;
  double ySorgente, xSorgente, zSorgente;
  double yIngresso, xIngresso, zIngresso;
  double energiaFascio;
  double traiettoriaX[slotFascio][puntiTraiettoria];
  double traiettoriaY[slotFascio][puntiTraiettoria];
  double traiettoriaZ[slotFascio][puntiTraiettoria];
  float coloreR[slotFascio][puntiTraiettoria];
  float coloreG[slotFascio][puntiTraiettoria];
  float coloreB[slotFascio][puntiTraiettoria];
  int elettroneCorrente;
  int regione[slotFascio][puntiTraiettoria];

  // The incident ray onto the given sample, and the ring emptied.
  void definisciFascio(const _Campione& campione);
  void definisciFascio();  // onto the program's sample1
  void azzeraFascio(int slot);
  void ImpostaColore(double rapporto, int passo);

  // Drawing (window program only).
  void disegnaFascioInAria();
  void disegnaFascioNelCampione();
};
