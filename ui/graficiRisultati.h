#pragma once
// The plots of the results window, read from the window's distributions
// (app/raccoltaFinestra.h) whenever they are drawn.
#include <memory>
#include <vector>

#include "sim/istogrammi.h"
#include "ui/grafico.h"

// Backscattered electrons per energy channel, energy in keV.
class GraficoSpettro : public Grafico {
 public:
  wxString Titolo() const override;
  const char* NomeFile() const override { return "spettro"; }

 protected:
  Assi Limiti() const override;
  void Contenuto(wxGraphicsContext& gc, const Area& area) const override;
};

// Electrons per bin of the greatest depth they reached, with the
// Kanaya-Okayama range of the sample's mean material marked.
class GraficoProfondita : public Grafico {
 public:
  wxString Titolo() const override;
  const char* NomeFile() const override { return "profondita"; }
  static double RangeKanayaOkayamaNm();
  // Where the range's label of width `larghezza` starts: left of its line at
  // `xLinea`, or right of it when the left has no room, always within
  // [sinistra, destra] (the plot's edges, px) when it fits there at all.
  static double InizioEtichetta(double xLinea, double larghezza, double sinistra, double destra);
  static constexpr double scartoEtichetta = 3;  // px between the label and the line or an edge

 protected:
  Assi Limiti() const override;
  void Contenuto(wxGraphicsContext& gc, const Area& area) const override;
};

// Deposited energy per nm of depth and per electron.
class GraficoDose : public Grafico {
 public:
  wxString Titolo() const override;
  const char* NomeFile() const override { return "dose"; }
  // keV/nm per electron in depth bin r; 0 before the first electron.
  static double Dose(const EnergyMap& dose, uint64_t elettroni, int r);

 protected:
  Assi Limiti() const override;
  void Contenuto(wxGraphicsContext& gc, const Area& area) const override;
};

// Deposited energy in depth x position along x, on a logarithmic colour
// scale over three decades below the largest cell.
class GraficoMappa : public Grafico {
 public:
  static constexpr double decadi = 3;
  wxString Titolo() const override;
  const char* NomeFile() const override { return "mappa"; }
  // The colour of a cell holding `frazione` of the largest cell's energy.
  static wxColour Colore(double frazione);

 protected:
  Assi Limiti() const override;
  void Contenuto(wxGraphicsContext& gc, const Area& area) const override;
  int MargineDestro() const override { return 78; }

 private:
  mutable wxImage celle;  // reused from one drawing to the next
};

// The four, in the window's order.
std::vector<std::unique_ptr<Grafico>> GraficiRisultati();
