#include "sample/materiali.h"
#include "sample/tabellaDati.h"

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
  recordLetti = 0;
  int n = 0;
  const bool letta = LeggiRecordTabella(percorso, [&](const _AkString& riga) {
    if (++n > ultimoElemento) return false;
    recordLetti = n;
    numeroAtomico[n] = TroncaIntero(riga.Estrai2F(1));
    pesoAtomico[n] = riga.Estrai2F(3);
    densita[n] = riga.Estrai2F(4);
    const wxString simbolo = riga.Estrai2S(2);
    simbolo1[n] = simbolo.length() > 0 ? static_cast<char>(simbolo[0].GetValue()) : '\0';
    simbolo2[n] = simbolo.length() > 1 ? static_cast<char>(simbolo[1].GetValue()) : '\0';
    return true;
  });
  if (!letta) recordLetti = -1;
}
