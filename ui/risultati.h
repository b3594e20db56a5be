#pragma once
#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

#include "ui/grafico.h"

class PannelloGrafico;
class wxStaticText;

// "Risultati": live plots of the window's experiment, redrawn twice a
// second, and the saving of the plots (PNG) and of the counts (the batch
// runner's CSV and JSON). The main window opens one at a time; it closes
// with the main window.
class RisultatiFrame : public wxFrame {
 public:
  static constexpr int tickMs = 100;          // the stop flag is read this often
  static constexpr int tickPerRidisegno = 5;  // and the plots are redrawn every 5 ticks

  RisultatiFrame();
  ~RisultatiFrame() override;

  const std::vector<std::unique_ptr<Grafico>>& Grafici() const { return grafici; }
  int Ridisegni() const { return ridisegni; }
  // The line above the plots naming the elastic model of their numbers, and
  // the one above it naming the sample's layers and tilt.
  const wxStaticText* Modello() const { return modello; }
  const wxStaticText* Campione() const { return campione; }

  // The saving commands, each after its file dialog; also callable with a
  // path. Every plot goes to <base>-<plot>.png beside `percorso`.
  bool SalvaGrafici(const wxString& percorso);
  bool SalvaTesto(const wxString& percorso, const std::string& testo);

  static constexpr int larghezzaPng = 800, altezzaPng = 520;

 private:
  void OnTimer(wxTimerEvent&);
  void OnSalvaGrafici(wxCommandEvent&);
  void OnSalvaCsv(wxCommandEvent&);
  void OnSalvaJson(wxCommandEvent&);
  void OnSalvaDistribuzioni(wxCommandEvent&);
  void MostraModello();

  std::vector<std::unique_ptr<Grafico>> grafici;
  std::vector<PannelloGrafico*> pannelli;
  wxStaticText* modello = nullptr;
  wxStaticText* campione = nullptr;
  wxTimer timer;
  int tick = 0;
  int ridisegni = 0;
};

// The sample as the results' header names it: "Campione: Au 50 nm / Si,
// inclinazione 45°" (each layer's material, its thickness but the last's).
wxString TestoCampione();

// Identifiers of its buttons.
enum : int {
  idSalvaGrafici = 6401,
  idSalvaConteggiCsv = 6402,
  idSalvaConteggiJson = 6403,
  idSalvaDistribuzioniJson = 6404,
};
