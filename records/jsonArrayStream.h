#pragma once
// A JSON array written one item at a time, so that a run of many
// configurations holds one item in memory, not all of them. The text is what
// the whole array's dump(indent) would print; a single item (asArray false)
// prints as the item alone.
#include <cstdio>
#include <nlohmann/json.hpp>

class JsonArrayStream {
public:
  // indent < 0: compact, as dump() prints.
  JsonArrayStream(std::FILE* out, int indent, bool asArray) : out_(out), indent_(indent), asArray_(asArray) {}
  // False when the text could not be written.
  bool Add(const nlohmann::ordered_json& item);
  // Closes the array and ends the line.
  bool Finish();

private:
  bool Put(const std::string& text);

  std::FILE* out_;
  int indent_;
  bool asArray_;
  size_t items_ = 0;
};
