#pragma once
#include <wx/combo.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

// Drop-down list of a selection window: the row under the pointer is
// highlighted, a left click applies it to the sample or the beam at once.
class ListViewComboPopup : public wxListView, public wxComboPopup {
public:
  explicit ListViewComboPopup(int modo);

  void Init() override;
  ~ListViewComboPopup() override;
  bool Create(wxWindow* parent) override;
  wxWindow* GetControl() override { return this; }
  void SetStringValue(const wxString& s) override;
  wxString GetStringValue() const override;

  void AddSelection(const wxString& testo);

  void OnMouseMove(wxMouseEvent& event);
  void OnMouseClick(wxMouseEvent& event);

  int rigaScelta = -1;       // row last applied
  int rigaEvidenziata = -1;  // row the pointer last passed over
  int modo;

private:
  // False when nothing was applied (no row, or the change refused).
  bool ApplicaRiga(int riga);
  int RigaInVigore();
  wxDECLARE_EVENT_TABLE();
};

// Small window offering one setting of the experiment in a drop-down list.
class ComboFrame : public wxFrame {
public:
  ComboFrame(const wxString& titolo, const wxString& etichetta, unsigned modo);
  ~ComboFrame() override;

  void OnQuit(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void Loop(wxTimerEvent& event);
  void On_Close();

  unsigned modo;
  wxTimer* timer = nullptr;

private:
  wxDECLARE_EVENT_TABLE();
};

constexpr int idTimerCombo = 9141;

// Row texts of the lists, shared by the window that fills them and the popup
// that maps a clicked row back to its record.
wxString RigaElemento(int slot);
wxString RigaComposto(int slot);
wxString RigaScala(int modo, int indice);
