#include "state/lingua.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

namespace {
// Beside the executable (build tree), in the installed share/locale, and in
// the build tree the program was configured in.
void AggiungiPrefissi() {
  const wxFileName eseguibile(wxStandardPaths::Get().GetExecutablePath());
  AggiungiCartellaCataloghi(eseguibile.GetPath() + "/locale");
  AggiungiCartellaCataloghi(eseguibile.GetPath() + "/../share/locale");
#ifdef VARNISK_LOCALE_DIR
  AggiungiCartellaCataloghi(wxString::FromUTF8(VARNISK_LOCALE_DIR));
#endif
}
}  // namespace

wxString Tr(const char* italiano) { return wxGetTranslation(wxString::FromUTF8(italiano)); }

std::string TestoDifetto(const DescriptionFault& difetto) {
  if (!difetto) return "";
  return difetto.field + ": " + FillWords(Tr(difetto.words->italiano).utf8_string(), difetto.values);
}

void AggiungiCartellaCataloghi(const wxString& cartella) {
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(cartella);
}

bool ImpostaLingua(Lingua lingua) {
  if (lingua == Lingua::italiano) {
    wxTranslations::Set(nullptr);
    return true;
  }
  // The places are the same for the whole run: added once.
  static const bool prefissiAggiunti = (AggiungiPrefissi(), true);
  (void)prefissiAggiunti;
  auto* traduzioni = new wxTranslations;
  traduzioni->SetLanguage(wxLANGUAGE_ENGLISH);
  // The keys are Italian: without this the English catalog would be skipped.
  if (!traduzioni->AddCatalog("varnisk", wxLANGUAGE_ITALIAN)) {
    delete traduzioni;
    wxTranslations::Set(nullptr);
    return false;
  }
  wxTranslations::Set(traduzioni);
  return true;
}

// The toolkit's translations are the one record of the language: Italian is
// the source text and installs none, English installs its catalog.
Lingua LinguaAttiva() { return wxTranslations::Get() ? Lingua::inglese : Lingua::italiano; }

const char* CodiceLingua(Lingua lingua) { return lingua == Lingua::inglese ? "en" : "it"; }

bool LinguaDaCodice(const wxString& codice, Lingua* lingua) {
  if (codice == "it")
    *lingua = Lingua::italiano;
  else if (codice == "en")
    *lingua = Lingua::inglese;
  else
    return false;
  return true;
}

std::string FileInLingua(const std::string& relativo) {
  const Lingua attiva = LinguaAttiva();
  if (attiva == Lingua::italiano) return relativo;
  const size_t barra = relativo.find_last_of('/');
  const size_t punto = relativo.find_last_of('.');
  const size_t dove =
      (punto == std::string::npos || (barra != std::string::npos && punto < barra)) ? relativo.size() : punto;
  return relativo.substr(0, dove) + "_" + CodiceLingua(attiva) + relativo.substr(dove);
}
