#include "view/leggiVista.h"

#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "view/VarniskDraw.h"
#include "view/VarniskIo.h"

wxImage LeggiVista(VarniskIo& canvas) {
  const wxSize dim = canvas.GetClientSize();
  const int w = dim.GetWidth(), h = dim.GetHeight();
  if (w <= 0 || h <= 0) return wxImage();
  canvas.RendiCorrente();
  glViewport(0, 0, w, h);
  // The frame's drawing without its electron and without its frame count.
  myDraw().Scena(static_cast<float>(canvas.rotazioneX), static_cast<float>(canvas.rotazioneY),
                 static_cast<float>(canvas.rotazioneZ), static_cast<float>(canvas.traslaX),
                 static_cast<float>(canvas.traslaY), static_cast<float>(canvas.traslaZ),
                 static_cast<float>(canvas.scalaZ), dim);
  glFinish();

  std::vector<unsigned char> pixel(static_cast<size_t>(w) * h * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixel.data());
  wxImage immagine(w, h, false);
  unsigned char* dati = immagine.GetData();
  const size_t riga = static_cast<size_t>(w) * 3;
  for (int y = 0; y < h; ++y)  // OpenGL's rows go bottom up
    std::memcpy(dati + y * riga, pixel.data() + (h - 1 - y) * riga, riga);
  return immagine;
}
