#pragma once
// "Strati del campione": the sample's layers, top first, edited on a copy
// and applied on OK (refused, with StackLayers' reason, when they do not fit).
#include <vector>
#include <wx/dialog.h>
#include "sim/layers.h"

class wxChoice;
class wxListView;
class wxListEvent;
class wxTextCtrl;

class DialogoStrati : public wxDialog {
public:
  explicit DialogoStrati(wxWindow* genitore);

  const std::vector<LayerSpec>& Strati() const { return strati; }
  int Selezionato() const { return selezionato; }
  void Seleziona(int riga);
  wxListView* Lista() const { return lista; }
  wxChoice* Materiale() const { return materiale; }
  wxTextCtrl* Spessore() const { return spessore; }

  // OK: the layers applied to the window's sample, or the refusal shown.
  bool TransferDataFromWindow() override;

  // A layer's material as the runner's rows name it: the element's symbol or
  // the compound's name.
  static wxString NomeMateriale(MaterialChoice m);

  // Room left in each column of the list beside its widest text, px.
  static constexpr int margineColonna = 16;

private:
  void OnAggiungi(wxCommandEvent&);
  void OnRimuovi(wxCommandEvent&);
  void OnSu(wxCommandEvent&);
  void OnGiu(wxCommandEvent&);
  void OnRiga(wxListEvent& evento);
  void OnMateriale(wxCommandEvent&);
  void OnSpessore(wxCommandEvent&);
  void Scambia(int a, int b);
  void Riempi();                   // the rows again, the selection kept
  void AdattaColonne();            // each column as wide as its texts
  void MostraRiga(int riga);       // one row's texts
  void CaricaEditori();            // the selected layer into the editors
  void AbilitaPulsanti();

  std::vector<LayerSpec> strati;
  std::vector<MaterialChoice> voci;  // what each entry of the material list is
  int selezionato = 0;
  wxListView* lista = nullptr;
  wxChoice* materiale = nullptr;
  wxTextCtrl* spessore = nullptr;
  wxDECLARE_EVENT_TABLE();
};

enum : int {
  idAggiungiStrato = 6501,
  idRimuoviStrato = 6502,
  idStratoSu = 6503,
  idStratoGiu = 6504,
  idListaStrati = 6505,
  idMaterialeStrato = 6506,
  idSpessoreStrato = 6507,
};
