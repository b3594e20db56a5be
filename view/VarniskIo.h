#pragma once
#include <wx/glcanvas.h>
#include <wx/timer.h>

class ContestoCondiviso;
class _OpenGL;

constexpr int idTimerCanvas = 6000;

// The 3D view: paints one frame per timer tick, turns keys and mouse into
// changes of the camera record. Drawing itself belongs to the context, which
// the canvas's creator hands over and which outlives the canvas.
class VarniskIo : public wxGLCanvas {
public:
  VarniskIo(wxWindow* parent, ContestoCondiviso& contesto);
  ~VarniskIo() override;

  // The shared context, made current on this canvas.
  _OpenGL* RendiCorrente();

  void OnPaint(wxPaintEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnSize(wxSizeEvent& event);
  void Loop(wxTimerEvent& event);
  void OnMouse(wxMouseEvent& event);

  // The frame of a paint, into the back buffer, without the swap.
  void DisegnaFrame();

  double ultimaX = -9999.9;  // previous drag position; negative: none
  double ultimaY = -9999.9;
  // Camera record.
  double rotazioneX = 0.0;
  double rotazioneY = 0.0;
  double rotazioneZ = 0.0;
  double traslaX = 0.0;
  double traslaY = 0.0;
  double traslaZ = -5.0;
  double scalaZ = 1.0;
  wxTimer timer;

private:
  void MostraRapportoElettroni();

  ContestoCondiviso& contesto;

  wxDECLARE_EVENT_TABLE();
};
