#pragma once
#include <wx/frame.h>
#include <wx/timer.h>

// Selection and legend windows have no parent: their own timer takes them
// down once closing of the main window is confirmed.
inline void FermaEChiudi(wxFrame& finestra, wxTimer& timer) {
  timer.Stop();
  finestra.Close(true);
  finestra.Destroy();
}
