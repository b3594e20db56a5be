#pragma once
// JSON read from files that may have been edited, cut or made up: nothing in
// the text is taken on trust before it is held in memory.
#include <cstdint>
#include <string>
#include <nlohmann/json.hpp>

struct JsonLimits {
  uint64_t maxBytes;    // of the file
  int maxDepth;         // nesting of objects and arrays
  uint64_t maxValues;   // values of every kind, keys excluded
};

// Parts: about 0.4 MB and 1500 values for the distributions of a run; the
// limits leave room for finer bins while refusing at once what no run writes.
constexpr JsonLimits partLimits = {64ull << 20, 32, 4'000'000};

// Parses `text`; false with `error` set (one line) when it is not JSON, when
// an object repeats a key (named with its path, as "part.counts.electrons"),
// or when it passes the limits' depth or value count.
bool ParseJsonChecked(const std::string& text, const JsonLimits& limits, nlohmann::ordered_json& out,
                      std::string& error);

// The same for a file: only a regular file is opened (a FIFO or a device
// would block or never end), and only when its size is within the limits.
bool ReadJsonFile(const std::string& path, const JsonLimits& limits, nlohmann::ordered_json& out, std::string& error);
