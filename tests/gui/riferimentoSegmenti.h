#pragma once
// The trajectory drawing done the plain way: every drawable segment with its
// own colour call and its own begin/end pair. The program draws the same
// picture from client-side arrays; this is what it is compared with.
#include "beam/myBeam.h"

bool SegmentoDisegnabile(const Fascio& f, int slot, int j);
int SegmentiDisegnabili(const Fascio& f, int slot);
void DisegnaSegmentoPerSegmento(const Fascio& f);
