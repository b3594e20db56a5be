#pragma once
#include "state/lingua.h"

// The language chosen in the settings (the program's wxConfig, key
// "/Lingua"), Italian when none or an unknown one was saved.
Lingua LinguaSalvata();
// Saves the choice for the next start; false when it could not be written.
bool SalvaLingua(Lingua lingua);
