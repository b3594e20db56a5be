#include "ui/scritturaSicura.h"

#include <unistd.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/lingua.h"

bool ScriviSostituendo(const wxString& percorso, const std::function<bool(const wxString&)>& scrivi, wxString* errore) {
  const std::string destinazione = percorso.utf8_string();
  std::string modello = destinazione + ".tmp-XXXXXX";
  std::vector<char> nome(modello.begin(), modello.end());
  nome.push_back('\0');
  const int fd = mkstemp(nome.data());
  if (fd < 0) {
    *errore = wxString::FromUTF8(std::strerror(errno));
    return false;
  }
  close(fd);
  const wxString temporaneo = wxString::FromUTF8(nome.data());
  bool scritto;
  {
    wxLogNull silenzio;  // the message box says it once
    scritto = scrivi(temporaneo);
  }
  if (!scritto) {
    std::remove(nome.data());
    *errore = Tr("scrittura non riuscita");
    return false;
  }
  if (std::rename(nome.data(), destinazione.c_str()) != 0) {
    *errore = wxString::FromUTF8(std::strerror(errno));
    std::remove(nome.data());
    return false;
  }
  return true;
}

bool ScriviTestoSostituendo(const wxString& percorso, const std::string& testo, wxString* errore) {
  return ScriviSostituendo(
      percorso,
      [&testo](const wxString& temporaneo) {
        FILE* f = std::fopen(temporaneo.utf8_string().c_str(), "w");
        if (!f) return false;
        const bool scritto = std::fwrite(testo.data(), 1, testo.size(), f) == testo.size();
        return (std::fclose(f) == 0) && scritto;
      },
      errore);
}

void MostraErroreScrittura(const wxString& percorso, const wxString& errore, wxWindow* genitore) {
  wxMessageBox(wxString::Format(Tr("Impossibile scrivere il file\n%s\n\n%s"), percorso, errore), "Varnisk",
               wxOK | wxICON_ERROR, genitore);
}
