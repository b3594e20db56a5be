#pragma once
#include <memory>

class _OpenGL;
class wxGLCanvas;

// The one OpenGL context every canvas draws with. Its owner (the application)
// hands it to whoever creates a canvas and must outlive every canvas.
class ContestoCondiviso {
public:
  ContestoCondiviso();
  ~ContestoCondiviso();
  ContestoCondiviso(const ContestoCondiviso&) = delete;
  ContestoCondiviso& operator=(const ContestoCondiviso&) = delete;

  // The context, created on first use (the toolkit needs a canvas to create
  // one) and made current on `canvas`.
  _OpenGL* RendiCorrente(wxGLCanvas& canvas);

private:
  std::unique_ptr<_OpenGL> contesto;
};
