#pragma once
#include <wx/gdicmn.h>
#include <wx/glcanvas.h>

// The program's OpenGL context: one instance, owned by the application and
// shared by every canvas. It draws whole frames.
class _OpenGL : public wxGLContext {
public:
  explicit _OpenGL(wxGLCanvas* canvas);

  // One frame: the next electron (unless paused), then the scene, counted in
  // the beam's frame total. The context must be current on the painting canvas.
  void DrawSimulazione(float rotazioneX, float rotazioneY, float rotazioneZ, float traslaX,
                       float traslaY, float traslaZ, float scalaZ, const wxSize& dimensione);
};

// Scene set-up and the sample; stateless, depends only on arguments and globals.
class myDraw {
public:
  // Everything a frame shows: camera, sample, the ray in air, the ring's
  // trajectories. Follows no electron and counts nothing, so a saved view
  // draws exactly what the last frame drew.
  void Scena(float rotazioneX, float rotazioneY, float rotazioneZ, float traslaX, float traslaY,
             float traslaZ, float scalaZ, const wxSize& dimensione);
  void SetModeView(float rotazioneX, float rotazioneY, float rotazioneZ, float traslaX,
                   float traslaY, float traslaZ, float scalaZ, const wxSize& dimensione);
  void Samples();
};
