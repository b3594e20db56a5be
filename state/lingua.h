#pragma once
#include <wx/string.h>

#include <string>

#include "records/experimentDescription.h"

// The program speaks Italian; an English catalog (po/en.po, compiled into
// <locale>/en/LC_MESSAGES/varnisk.mo) can replace its texts.
enum class Lingua { italiano, inglese };

// The text in the chosen language; `italiano` is the UTF-8 source text and
// the catalog's key.
wxString Tr(const char* italiano);

// A fault of an experiment's description in the chosen language: its field
// (a file's key, kept as is) and why.
std::string TestoDifetto(const DescriptionFault& difetto);

// Installs the catalog of `lingua` (none for Italian). False when the English
// catalog could not be found: the texts stay Italian.
bool ImpostaLingua(Lingua lingua);
Lingua LinguaAttiva();

// "it" or "en", and back; false for any other code.
const char* CodiceLingua(Lingua lingua);
bool LinguaDaCodice(const wxString& codice, Lingua* lingua);

// A data file in the chosen language: "ini/help.VarniskDati" becomes
// "ini/help_en.VarniskDati" in English.
std::string FileInLingua(const std::string& relativo);

// Where the catalogs are looked for besides the standard places.
void AggiungiCartellaCataloghi(const wxString& cartella);
