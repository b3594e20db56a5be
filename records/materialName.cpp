#include "records/materialName.h"

std::string ElementName(const _Atomi& atomi, int slot, int z) {
  std::string name;
  for (char ch : {atomi.simbolo1[slot], atomi.simbolo2[slot]})
    if (ch != '\0' && ch != ' ' && ch != 'X') name += ch;
  return name.empty() ? std::to_string(z) : name;
}

std::string CompoundName(const _Composti& composti, int slot) {
  std::string name;
  for (int p = 0; p < caratteriNome; ++p) name += composti.nome[p][slot];
  while (!name.empty() && (name.back() == '#' || name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}
