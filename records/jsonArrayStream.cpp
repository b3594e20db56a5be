#include "records/jsonArrayStream.h"
#include <string>

bool JsonArrayStream::Put(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), out_) == text.size();
}

bool JsonArrayStream::Add(const nlohmann::ordered_json& item) {
  const std::string text = item.dump(indent_);
  if (!asArray_) return ++items_, Put(text);
  std::string piece = items_++ == 0 ? "[" : ",";
  if (indent_ < 0) return Put(piece + text);
  // Inside the array every line of the item moves in by one level; strings
  // hold no raw line ends, so the lines are the item's structure.
  const std::string pad(static_cast<size_t>(indent_), ' ');
  piece += "\n" + pad;
  for (char c : text) {
    piece += c;
    if (c == '\n') piece += pad;
  }
  return Put(piece);
}

bool JsonArrayStream::Finish() {
  if (!asArray_) return Put("\n");
  if (items_ == 0) return Put("[]\n");
  return Put(indent_ < 0 ? "]\n" : "\n]\n");
}
