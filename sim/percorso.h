#pragma once
// The trajectory driver: follows one electron step by step and hands every
// step to a registro (a StepRecorder, see sim/stepRecorder.h), which stores or
// tallies what it needs.
#include "beam/myBeam.h"
#include "sim/myMcFunctions.h"

template <StepRecorder R>
EsitoPercorso Calcola::Segui(R& registro, double energiaFascio, const ImpostazioniPercorso& imp) {
  energia = energiaFascio;
  energiaDopo = 99999.0;  // makes the first step run
  strato = 0;
  stratoDopoTaglio = -1;
  const int quantiStrati = Strati() ? strati->count : 1;
  for (int k = 0; k < quantiStrati; ++k) depositoStrato[k] = 0.0;
  EsitoPercorso esito;
  for (int s = 1; s <= imp.maxPassi && !(imp.fermo && *imp.fermo) && energiaDopo >= energiaMinima; ++s) {
    // The step starts where the last one ended, whose region is in prima.
    const bool partitoDentro = (s == 1 ? WoBinIch(*campione, xAttuale, yAttuale, zAttuale) : prima) == regioneDentro;
    esito.passiDentro += partitoDentro ? 1 : 0;
    CalcolaStep(s);
    registro.Passo(s, *this, energiaFascio, partitoDentro);
    if (prima == regioneDentro) {
      esito.ultimoDentro = s;
      esito.xDentro = xFine, esito.yDentro = yFine, esito.zDentro = zFine;
    }
    esito.ultimoPunto = esito.passiFatti = s;

    xPrecedente = xInizio, yPrecedente = yInizio, zPrecedente = zInizio;
    xAttuale = xFine, yAttuale = yFine, zAttuale = zFine;
    energia = energiaDopo;

    // Outside for good: the full run would fly straight on, unchanged, to
    // its last step while the energy allows.
    if (imp.fermaAllUscita && prima != regioneDentro && s < imp.maxPassi && energiaDopo >= energiaMinima &&
        NonTornaPiu(imp.maxPassi - s)) {
      esito.ultimoPunto = imp.maxPassi;
      break;
    }
  }
  esito.energiaFinale = energiaDopo;
  registro.Chiudi(esito);
  ultimoEsito = esito;
  return esito;
}

// Hands every step to two registri, the first one first.
template <StepRecorder A, StepRecorder B>
struct DueRegistri {
  A& a;
  B& b;
  void Passo(int s, const Calcola& c, double energiaFascio, bool partitoDentro) {
    a.Passo(s, c, energiaFascio, partitoDentro);
    b.Passo(s, c, energiaFascio, partitoDentro);
  }
  void Chiudi(const EsitoPercorso& esito) {
    a.Chiudi(esito);
    b.Chiudi(esito);
  }
};
