// Per-frame driver: follows one electron and stores it in the beam's ring.
#include "app/globali.h"
#include "sim/avviso.h"

void calcola() {
  if (g_varnisk.inChiusura) return;
  calc.xPrecedente = beam.xSorgente;
  calc.yPrecedente = beam.ySorgente;
  calc.zPrecedente = beam.zSorgente;
  calc.xAttuale = beam.xIngresso;
  calc.yAttuale = beam.yIngresso;
  calc.zAttuale = beam.zIngresso;
  calc.energia = beam.energiaFascio;
  calc.TraiettoriaNelCampione();
}

bool Calcola::EnergiaFinaleTroppoAlta() const {
  return energiaDopo > energiaMinima && prima != regioneUscito && prima != regioneFuori;
}

void Calcola::TraiettoriaNelCampione() {
  if (pausa) return;
  energia = beam.energiaFascio;
  energiaDopo = 99999.0;  // makes the first step run
  const int c = beam.elettroneCorrente;
  beam.azzeraFascio(c);

  for (int s = 1; s <= maxFreePath && !g_varnisk.inChiusura && energiaDopo >= energiaMinima; ++s) {
    CalcolaStep(s);
    beam.traiettoriaX[c][s - 1] = xInizio;
    beam.traiettoriaY[c][s - 1] = yInizio;
    beam.traiettoriaZ[c][s - 1] = zInizio;
    beam.traiettoriaX[c][s] = xFine;
    beam.traiettoriaY[c][s] = yFine;
    beam.traiettoriaZ[c][s] = zFine;
    const float rapporto = static_cast<float>(energiaDopo / beam.energiaFascio);
    beam.ImpostaColore(rapporto, s);
    beam.regione[c][s] = prima;

    xPrecedente = xInizio, yPrecedente = yInizio, zPrecedente = zInizio;
    xAttuale = xFine, yAttuale = yFine, zAttuale = zFine;
    energia = energiaDopo;
  }

  // The straight flight after the last inside point is not drawn.
  for (int j = maxFreePath; j >= 0; --j) {
    int& regione = beam.regione[c][j];
    if (regione == regioneFuori) regione = regioneUscito;
    else if (regione != regioneUscito) break;
  }

  if (EnergiaFinaleTroppoAlta() && !oneTime) {
    oneTime = true;
    MostraAvviso(wxString::FromUTF8("Energia finale troppo alta è necessario aumentare maxFreePath "),
                 " _ _ ");
  }

  beam.elettroneCorrente = c + 1 > ultimoSlotAnello ? 0 : c + 1;
}
