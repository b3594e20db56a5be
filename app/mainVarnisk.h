#pragma once
#include <memory>
#include <wx/app.h>

class _OpenGL;
class wxGLCanvas;

// The application: builds the simulation state before any window exists and
// owns the one OpenGL context shared by every canvas.
class MainVarniskApp : public wxApp {
public:
  MainVarniskApp();
  ~MainVarniskApp() override;

  bool OnInit() override;

  // The shared context, created on first use and made current on `canvas`.
  _OpenGL* GetContext(wxGLCanvas* canvas);

private:
  std::unique_ptr<_OpenGL> contesto;
};

wxDECLARE_APP(MainVarniskApp);
