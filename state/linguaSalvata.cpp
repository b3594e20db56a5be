#include "state/linguaSalvata.h"

#include <wx/config.h>

namespace {
constexpr const char* chiave = "/Lingua";
}

Lingua LinguaSalvata() {
  Lingua lingua = Lingua::italiano;
  wxConfigBase* config = wxConfigBase::Get();
  wxString codice;
  if (config && config->Read(chiave, &codice)) LinguaDaCodice(codice, &lingua);
  return lingua;
}

bool SalvaLingua(Lingua lingua) {
  wxConfigBase* config = wxConfigBase::Get();
  return config && config->Write(chiave, wxString(CodiceLingua(lingua))) && config->Flush();
}
