#pragma once
// The window's sample as a sample description (records/sampleFile.h): what
// "Apri campione…" applies and "Salva campione…" writes.
#include <string>
#include "records/sampleFile.h"

// Applies what the description gives (layers, sizes, tilt, energy) to the
// window's sample and beam; what it leaves out stays as it is. Everything is
// checked first: "" or one line naming `name` and the field, nothing changed.
std::string ApplySampleDescription(const SampleDescription& d, const std::string& name);

// The window's sample and beam as a description: "" or the refusal (the
// start-up material below other layers has no name in the tables). A
// start-up sample of one layer is described without its layers, so that
// opening the file keeps whatever material the window then holds.
std::string DescribeWindowSample(SampleDescription& out);
