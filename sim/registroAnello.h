#pragma once
// Stores a followed electron in one slot of the beam's ring, as the view
// draws it: points, colours by energy left, region codes.
#include "beam/myBeam.h"
#include "sim/myMcFunctions.h"

class RegistroAnello {
public:
  RegistroAnello(Fascio& fascio, int slot) : f_(fascio), c_(slot) {}

  void Passo(int s, const Calcola& calc, double energiaFascio, bool) {
    f_.traiettoriaX[c_][s - 1] = calc.xInizio;
    f_.traiettoriaY[c_][s - 1] = calc.yInizio;
    f_.traiettoriaZ[c_][s - 1] = calc.zInizio;
    f_.traiettoriaX[c_][s] = calc.xFine;
    f_.traiettoriaY[c_][s] = calc.yFine;
    f_.traiettoriaZ[c_][s] = calc.zFine;
    const float rapporto = static_cast<float>(calc.energiaDopo / energiaFascio);
    f_.ImpostaColore(rapporto, s);
    f_.regione[c_][s] = calc.prima;
  }

  // The straight flight after the last inside point is not drawn: from the
  // slot's last point down, codes 4 become 5 up to the first other code.
  void Chiudi(const EsitoPercorso&) {
    for (int j = maxFreePath; j >= 0; --j) {
      int& regione = f_.regione[c_][j];
      if (regione == regioneFuori) regione = regioneUscito;
      else if (regione != regioneUscito) break;
    }
  }

private:
  Fascio& f_;
  int c_;
};
