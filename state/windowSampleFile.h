#pragma once
// The window's sample as an experiment's description (records/sampleFile.h):
// what "Apri campione…" applies and "Salva campione…" writes.
#include <string>
#include "records/sampleFile.h"

// Applies what the description gives (layers, sizes, tilt, energy, elastic
// model) to the window's sample, beam and model; what it leaves out stays as
// it is, and so does the window's trajectory length (max_steps is the
// runner's). Everything is checked first: "" or one line naming `name` and
// the field, in the window's language, nothing changed.
std::string ApplyWindowDescription(const ExperimentDescription& d, const std::string& name);

// The window's sample, beam and model as a description: "" or the refusal
// (the start-up material below other layers has no name in the tables). A
// start-up sample of one layer is described without its layers, so that
// opening the file keeps whatever material the window then holds.
std::string DescribeWindowSample(ExperimentDescription& out);
