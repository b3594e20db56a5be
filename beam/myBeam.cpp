#include "beam/myBeam.h"
#include <algorithm>
#include "sample/mySample.h"
#include "beam/energyColour.h"

namespace {
// Every point of the slot absent, in one colour; region codes untouched.
void SvuotaSlot(Fascio& f, int slot, float colore) {
  std::fill_n(f.traiettoriaX[slot], puntiTraiettoria, puntoVuoto);
  std::fill_n(f.traiettoriaY[slot], puntiTraiettoria, puntoVuoto);
  std::fill_n(f.traiettoriaZ[slot], puntiTraiettoria, puntoVuoto);
  std::fill_n(f.coloreR[slot], puntiTraiettoria, colore);
  std::fill_n(f.coloreG[slot], puntiTraiettoria, colore);
  std::fill_n(f.coloreB[slot], puntiTraiettoria, colore);
}
}  // namespace

void Fascio::definisciFascio(const _Campione& s) {
  totaleElettroni = 0;
  xSorgente = 0.0, ySorgente = 200.0, zSorgente = 0.0;
  xIngresso = 0.0, zIngresso = 0.0;

  double sopra = s.centroY + s.dimY / 2;
  double sotto = s.centroY - s.dimY / 2;
  double colpito = s.densitaMedia != 0.0 ? 1.0 : 0.0;
  if (xSorgente < s.centroX - s.dimX / 2 || xSorgente > s.centroX + s.dimX / 2) colpito = 0.0;
  if (zSorgente < s.centroZ - s.dimZ / 2 || zSorgente > s.centroZ + s.dimZ / 2) colpito = 0.0;
  sopra *= colpito;
  sotto *= colpito;
  yIngresso = sopra == sotto ? -99999999.0 : sopra;
  yIngresso -= s.dimY / 900000;  // just inside the top face

  elettroneCorrente = 0;
  for (int slot = 0; slot < slotFascio; ++slot) {
    SvuotaSlot(*this, slot, 1.0f);
    std::fill_n(regione[slot], puntiTraiettoria, regioneUscito);
  }
}

void Fascio::azzeraFascio(int slot) {
  if (slot >= 0 && slot < slotFascio) SvuotaSlot(*this, slot, 0.0f);
}

void Fascio::ImpostaColore(double rapporto, int passo) {
  const int punto = passo - 1;
  const int slot = elettroneCorrente;
  if (punto < 0 || punto >= puntiTraiettoria || slot < 0 || slot >= slotFascio) return;
  const ColoreRGB c = ColoreDaRapporto(rapporto);
  coloreR[slot][punto] = c.r;
  coloreG[slot][punto] = c.g;
  coloreB[slot][punto] = c.b;
}
