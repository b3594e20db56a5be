#include "view/contestoCondiviso.h"
#include "view/VarniskDraw.h"

ContestoCondiviso::ContestoCondiviso() = default;
ContestoCondiviso::~ContestoCondiviso() = default;

_OpenGL* ContestoCondiviso::RendiCorrente(wxGLCanvas& canvas) {
  if (!contesto) contesto = std::make_unique<_OpenGL>(&canvas);
  contesto->SetCurrent(canvas);
  return contesto.get();
}
