#pragma once
#include <wx/string.h>

#include <functional>
#include <string>

class wxWindow;

// Writes a file through a temporary one beside it (tools/replaceFile.h), renamed over the target
// only once complete: a failure leaves the target as it was and no temporary
// behind. `scrivi` writes the whole content to the path it is given and
// returns false on failure. On failure `errore` says why.
bool ScriviSostituendo(const wxString& percorso, const std::function<bool(const wxString&)>& scrivi, wxString* errore);

// The same for a text, written as it is.
bool ScriviTestoSostituendo(const wxString& percorso, const std::string& testo, wxString* errore);

// The message box of a failed save.
void MostraErroreScrittura(const wxString& percorso, const wxString& errore, wxWindow* genitore);
