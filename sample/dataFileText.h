#pragma once
// A data table's whole text, read only when it is a regular file of at most
// a given size (the tables of the tabulated elastic models).
#include <cstdint>
#include <string>

// Appends the file's bytes to `text`: "" or why it cannot be read ("missing",
// "not a regular file", "larger than N bytes", "cannot be opened", "read error").
std::string ReadDataFileText(const std::string& path, std::int64_t maxBytes, std::string& text);
