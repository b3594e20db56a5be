#include "ui/tiltDialog.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "state/globali.h"
#include "state/lingua.h"

DialogoInclinazione::DialogoInclinazione(wxWindow* genitore)
    : wxDialog(genitore, wxID_ANY, Tr("Inclinazione del campione")) {
  gradi = new wxSpinCtrlDouble(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                               maxWindowTiltDeg, g_varnisk.sample.tiltDeg, 1.0);
  gradi->SetDigits(1);

  auto* riga = new wxBoxSizer(wxHORIZONTAL);
  riga->Add(new wxStaticText(this, wxID_ANY, Tr("Inclinazione attorno all'asse z, in gradi (0-89):")), 0,
            wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  riga->Add(gradi, 0);

  auto* conferma = new wxBoxSizer(wxHORIZONTAL);
  conferma->AddStretchSpacer();
  conferma->Add(new wxButton(this, wxID_CANCEL, Tr("Annulla")), 0, wxRIGHT, 5);
  conferma->Add(new wxButton(this, wxID_OK, "OK"), 0);

  auto* colonna = new wxBoxSizer(wxVERTICAL);
  colonna->Add(riga, 0, wxALL, 10);
  colonna->Add(conferma, 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(colonna);
}

bool DialogoInclinazione::TransferDataFromWindow() {
  const std::string rifiuto = ApplyTilt(gradi->GetValue());
  if (rifiuto.empty()) return true;
  wxMessageBox(wxString::FromUTF8(rifiuto), Tr("Inclinazione del campione"), wxOK | wxICON_ERROR, this);
  return false;
}
