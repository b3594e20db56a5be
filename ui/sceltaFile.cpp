#include "ui/sceltaFile.h"

DialogoSalva::DialogoSalva(wxWindow* genitore, const wxString& titolo, const wxString& nome, const wxString& filtro,
                           long stile)
    : wxFileDialog(genitore, titolo, wxEmptyString, nome, filtro, stile) {}

void DialogoSalva::SetPath(const wxString& percorso) {
  impostato = percorso;
  wxFileDialog::SetPath(percorso);
}

wxString DialogoSalva::Chiedi() {
  if (ShowModal() != wxID_OK) return wxString();
  return impostato.empty() ? GetPath() : impostato;
}
