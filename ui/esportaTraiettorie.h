#pragma once
#include <string>

// The ring's trajectories of the current experiment as the batch runner's
// trajectories file: oldest first, each numbered by its place among the
// electrons followed since the last change of the experiment, each up to its
// first point outside after its last point inside. Trajectories still shown
// from an earlier experiment are left out: one file, one experiment.
std::string TraiettorieCsv();
