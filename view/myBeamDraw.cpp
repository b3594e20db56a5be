#include <GL/gl.h>
#include "beam/myBeam.h"
#include "view/traiettorieGL.h"

void Fascio::disegnaFascioInAria() {
  glColor3f(0.0f, 1.0f, 0.0f);
  glBegin(GL_LINES);
  glVertex3f(static_cast<float>(xSorgente), static_cast<float>(ySorgente),
             static_cast<float>(zSorgente));
  glVertex3f(static_cast<float>(xIngresso), static_cast<float>(yIngresso),
             static_cast<float>(zIngresso));
  glEnd();
}

// The frame count belongs to the frame (_OpenGL::DrawSimulazione), not to the
// drawing, which a saved view repeats.
void Fascio::disegnaFascioNelCampione() { traiettorieGL.Disegna(*this); }
