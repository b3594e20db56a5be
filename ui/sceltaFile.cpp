#include "ui/sceltaFile.h"

DialogoSalva::DialogoSalva(wxWindow* genitore, const wxString& titolo, const wxString& nome, const wxString& filtro)
    : wxFileDialog(genitore, titolo, wxEmptyString, nome, filtro, wxFD_SAVE | wxFD_OVERWRITE_PROMPT) {}

void DialogoSalva::SetPath(const wxString& percorso) {
  impostato = percorso;
  wxFileDialog::SetPath(percorso);
}

wxString DialogoSalva::Chiedi() {
  if (ShowModal() != wxID_OK) return wxString();
  return impostato.empty() ? GetPath() : impostato;
}
