#pragma once
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>

#include "state/righeFile.h"

// Scrolled area that shows the commands help file as it is at every repaint;
// the file is read again only when it has changed.
class MyAutoScrollingWindow : public wxScrolled<wxWindow> {
public:
  explicit MyAutoScrollingWindow(wxWindow* parent);
  void OnDraw(wxDC& dc) override;

  wxFont fontTesto;
  int larghezzaCarattere = 0;
  int altezzaCarattere = 0;

private:
  RigheFile testo;
  bool aperturaFallita = false;  // the last repaint could not open the file
};

// The commands help window, a child of the main window.
class MyAutoFrame : public wxFrame {
public:
  explicit MyAutoFrame(wxWindow* parent);
};

// Path of the commands help file.
wxString PercorsoHelpComandi();
