#include "sim/avviso.h"
#include <cstdio>

namespace {
void AvvisoSuStderr(const wxString& testo, const wxString&) {
  std::fprintf(stderr, "%s\n", testo.utf8_str().data());
}
MostraAvvisoFn mostraAvviso = AvvisoSuStderr;
}  // namespace

void ImpostaMostraAvviso(MostraAvvisoFn fn) { mostraAvviso = fn ? fn : AvvisoSuStderr; }

void MostraAvviso(const wxString& testo, const wxString& titolo) { mostraAvviso(testo, titolo); }
