#include <cstdio>
#include "sample/materiali.h"
#include "sample/tabellaDati.h"

_Composti::_Composti() { Azzera(); }

void _Composti::Azzera() {
  for (int c = 0; c < slotComposti; ++c) AzzeraSlot(c);
}

void _Composti::AzzeraSlot(int c) {
  codice[c] = 0;
  numeroElementi[c] = 0;
  totaleAtomi[c] = 0;
  densita[c] = 0.0;
  for (int p = 0; p < caratteriNome; ++p) nome[p][c] = '#';
  for (int e = 0; e < maxElementiComposto; ++e) {
    zElemento[e][c] = 0;
    atomiElemento[e][c] = 0.0;
  }
}

double _Composti::MassaFormula(int c, const _Atomi& atomi) const {
  double massa = 0.0;
  const int n = numeroElementi[c] < maxElementiComposto ? numeroElementi[c] : maxElementiComposto;
  for (int e = 0; e < n; ++e)
    massa += atomi.PesoAtomicoDi(zElemento[e][c]) * TroncaIntero(atomiElemento[e][c]);
  return massa;
}

bool _Composti::Utilizzabile(int c, const _Atomi& atomi) const {
  return c >= 0 && c < slotComposti && densita[c] > 0 && FormulaValida(c, atomi);
}

int _Composti::SlotDelCodice(long cercato, const _Atomi& atomi) const {
  for (int c = 0; c <= ultimoSlotCompostoInLista; ++c)
    if (codice[c] == cercato && Utilizzabile(c, atomi)) return c;
  return -1;
}

bool _Composti::FormulaValida(int c, const _Atomi& atomi) const {
  const int n = numeroElementi[c];
  if (n < 0 || n > maxElementiComposto) return false;
  for (int e = 0; e < n; ++e)
    if (!NumeroAtomicoValido(zElemento[e][c])) return false;
  return n == 0 || MassaFormula(c, atomi) > 0;
}

void _Composti::LeggiDati(const char* percorso, const _Atomi& elementi) {
  recordLetti = 0;
  int s = 0;
  const bool letta = LeggiRecordTabella(percorso, [&](const _AkString& riga) {
    if (s >= slotComposti) return false;
    codice[s] = TroncaIntero(riga.Estrai2F(1));
    const wxString testoNome = riga.Estrai2S(2);
    for (size_t p = 0; p < testoNome.length() && p < caratteriNome; ++p)
      nome[p][s] = static_cast<char>(testoNome[p].GetValue());
    numeroElementi[s] = TroncaIntero(riga.Estrai2F(3));
    densita[s] = riga.Estrai2F(4);
    const bool troppiElementi = numeroElementi[s] > maxElementiComposto;
    long long atomi = 0;
    for (int e = 0; e < numeroElementi[s] && e < maxElementiComposto; ++e) {
      zElemento[e][s] = TroncaIntero(riga.Estrai2F(2 * e + 5));
      atomiElemento[e][s] = TroncaIntero(riga.Estrai2F(2 * e + 6));
      atomi += static_cast<long long>(atomiElemento[e][s]);
    }
    totaleAtomi[s] = TroncaIntero(static_cast<double>(atomi));
    // A record that would make a choice read outside the tables is refused:
    // its slot stays empty, so it is neither offered nor applied.
    if (troppiElementi || !FormulaValida(s, elementi)) {
      std::fprintf(stderr, "%s: record %d (%s) rifiutato: elementi oltre 8, numero atomico fuori da 1..99 o massa formula non positiva\n",
                   percorso, s + 1, riga.stringa.utf8_str().data());
      AzzeraSlot(s);
    }
    ++s;
    recordLetti = s;
    return true;
  });
  if (!letta) recordLetti = -1;
}
