#pragma once
#include <wx/string.h>

// The engine's one message to the user goes through this seam: the window
// program shows a message box, the batch runner writes the text to stderr.
using MostraAvvisoFn = void (*)(const wxString& testo, const wxString& titolo);

void ImpostaMostraAvviso(MostraAvvisoFn fn);  // nullptr restores the stderr default
void MostraAvviso(const wxString& testo, const wxString& titolo);
