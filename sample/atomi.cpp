#include <wx/textfile.h>
#include "sample/fileRegolare.h"
#include "sample/akString.h"
#include "sample/materiali.h"

_Atomi::_Atomi() {
  for (int i = 0; i < slotAtomi; ++i) {
    numeroAtomico[i] = 0;
    pesoAtomico[i] = 0.0;
    densita[i] = 0.0;
    simbolo1[i] = 'X';
    simbolo2[i] = 'X';
  }
}

void _Atomi::LeggiDati(const char* percorso) {
  recordLetti = -1;
  wxTextFile file;
  if (StatoDelFileDati(percorso, massimoByteTabella) != StatoFileDati::leggibile) return;
  if (!file.Open(wxString::FromUTF8(percorso))) return;  // the toolkit logs a failed open
  recordLetti = 0;
  _AkString riga;
  int n = 0;
  for (size_t i = 0; i < file.GetLineCount(); ++i) {
    riga.SetValue(file.GetLine(i));
    if (!riga.valida) continue;
    if (++n > ultimoElemento) break;
    recordLetti = n;
    numeroAtomico[n] = TroncaIntero(riga.Estrai2F(1));
    pesoAtomico[n] = riga.Estrai2F(3);
    densita[n] = riga.Estrai2F(4);
    const wxString simbolo = riga.Estrai2S(2);
    simbolo1[n] = simbolo.length() > 0 ? static_cast<char>(simbolo[0].GetValue()) : '\0';
    simbolo2[n] = simbolo.length() > 1 ? static_cast<char>(simbolo[1].GetValue()) : '\0';
  }
  file.Close();
}
