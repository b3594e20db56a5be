#include "state/avviso.h"
#include <cstdio>
#include "state/globali.h"

namespace {
void AvvisoSuStderr(const wxString& testo, const wxString&) {
  std::fprintf(stderr, "%s\n", testo.utf8_str().data());
}
}  // namespace

void ImpostaMostraAvviso(MostraAvvisoFn fn) { g_varnisk.mostraAvviso = fn; }

void MostraAvviso(const wxString& testo, const wxString& titolo) {
  (g_varnisk.mostraAvviso ? g_varnisk.mostraAvviso : AvvisoSuStderr)(testo, titolo);
}
