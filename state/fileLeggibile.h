#pragma once
#include <wx/string.h>

// Whether the window may open `percorso` for reading without waiting: true
// for a regular file, and for a missing one (the opening then says so).
// Anything else (a FIFO would block the window until a writer came, a
// directory or a device holds no text or picture) is refused with one logged line.
bool FileLeggibile(const wxString& percorso);
