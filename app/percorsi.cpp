#include "app/percorsi.h"

namespace {
std::string cartellaDati;
}

void ImpostaCartellaDati(const std::string& cartella) {
  cartellaDati = cartella;
  if (!cartellaDati.empty() && cartellaDati.back() != '/') cartellaDati += '/';
}

std::string PercorsoDati(const std::string& relativo) { return cartellaDati + relativo; }
