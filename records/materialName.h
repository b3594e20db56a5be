#pragma once
// A material's name as a sweep's rows show it: the element's symbol, or the
// compound's name from its table without the padding.
#include <string>

#include "sample/materiali.h"

std::string ElementName(const _Atomi& atomi, int slot, int z);
std::string CompoundName(const _Composti& composti, int slot);
