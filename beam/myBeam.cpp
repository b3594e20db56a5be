#include "beam/myBeam.h"
#include <algorithm>
#include "sample/mySample.h"
#include "beam/energyColour.h"
#include "beam/incidentRay.h"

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
  const IncidentRay r = IncidentRayOnto(s);
  xSorgente = r.source.x, ySorgente = r.source.y, zSorgente = r.source.z;
  xIngresso = r.entry.x, yIngresso = r.entry.y, zIngresso = r.entry.z;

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
