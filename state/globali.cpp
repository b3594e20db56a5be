#include "state/globali.h"

// Constructed in this order during static initialisation.
_Atomi Atomo;
_Composti Composto;
_Campione sample1;
Calcola calc;
_varGlobali g_varnisk;

Fascio beam;  // zero-filled; defined by mySysInit

double counterEnergia = 0.0;
uint32_t counterElettroni = 0;
bool pausa = false;
bool oneTime = false;
float bgColorRed = 0.0f, bgColorGreen = 0.0f, bgColorBlue = 0.0f;
