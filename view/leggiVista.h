#pragma once
#include <wx/image.h>

class VarniskIo;

// The 3D view as it was last painted, drawn again into the back buffer and
// read back at the canvas size. No electron is followed and no counter moves;
// the next paint draws over the back buffer as usual.
wxImage LeggiVista(VarniskIo& canvas);
