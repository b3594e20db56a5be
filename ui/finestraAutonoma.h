#pragma once
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/timer.h>

// Selection and legend windows have no parent: their own timer takes them
// down once closing of the main window is confirmed.
inline void FermaEChiudi(wxFrame& finestra, wxTimer& timer) {
  timer.Stop();
  finestra.Close(true);
  finestra.Destroy();
}

// Escape and Ctrl+W close the window, wherever its focus is.
inline void ChiudiConEscECtrlW(wxFrame& finestra) {
  finestra.Bind(wxEVT_CHAR_HOOK, [&finestra](wxKeyEvent& evento) {
    const int tasto = evento.GetKeyCode();
    const int modificatori = evento.GetModifiers();
    if ((tasto == WXK_ESCAPE && modificatori == wxMOD_NONE) || (tasto == 'W' && modificatori == wxMOD_CONTROL)) {
      finestra.Close();
      return;
    }
    evento.Skip();
  });
}
