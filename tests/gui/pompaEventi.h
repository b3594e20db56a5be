#pragma once
// Running the event loop from code that is not itself an event handler.
#include <functional>

namespace guitest {

// Runs the event loop for `ms` milliseconds.
void PompaPer(int ms);
// Runs the event loop until `condizione` holds (checked every few ms) or
// `limiteMs` has passed; returns whether it held.
bool PompaFinche(const std::function<bool()>& condizione, int limiteMs = 5000);

}  // namespace guitest
