#pragma once
#include <wx/string.h>

// The window's one warning from its electrons goes through this seam: the
// program shows a message box, a test catches it, and unset it goes to stderr.
using MostraAvvisoFn = void (*)(const wxString& testo, const wxString& titolo);

void ImpostaMostraAvviso(MostraAvvisoFn fn);  // nullptr restores the stderr default
void MostraAvviso(const wxString& testo, const wxString& titolo);
