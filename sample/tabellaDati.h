#pragma once
#include <functional>
#include "sample/akString.h"

// Reads a table file and hands its records, in order, to `record`, which
// answers whether to go on; lines that are no record are skipped. Answers
// false, having handed nothing, when the file is missing, not a regular file,
// larger than a table may be, or cannot be opened (the toolkit logs why).
bool LeggiRecordTabella(const char* percorso, const std::function<bool(const _AkString&)>& record);
