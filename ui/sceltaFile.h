#pragma once
#include <wx/filedlg.h>

// The save and open dialogs of the program's files. GTK's chooser answers GetPath()
// from its widget, which a path set while the dialog is not on screen (by
// the program, or by wxTEST_DIALOG) has not reached: such a path is kept here.
class DialogoSalva : public wxFileDialog {
 public:
  DialogoSalva(wxWindow* genitore, const wxString& titolo, const wxString& nome, const wxString& filtro,
               long stile = wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  void SetPath(const wxString& percorso) override;
  // The chosen path, empty when cancelled.
  wxString Chiedi();

 private:
  wxString impostato;
};

inline wxString ChiediFileDaSalvare(wxWindow* genitore, const wxString& titolo, const wxString& nome,
                                    const wxString& filtro) {
  return DialogoSalva(genitore, titolo, nome, filtro).Chiedi();
}

inline wxString ChiediFileDaAprire(wxWindow* genitore, const wxString& titolo, const wxString& filtro) {
  return DialogoSalva(genitore, titolo, wxEmptyString, filtro, wxFD_OPEN | wxFD_FILE_MUST_EXIST).Chiedi();
}
