#pragma once
// Text a user gave (a file name, a key, a value), as a refusal shows it back:
// in single quotes, control bytes, quotes and backslashes escaped, and cut to
// at most 80 characters between the quotes ("..." marks a cut), so that a NUL
// byte or a name of 100 KB never reaches the terminal raw.
#include <cstdio>
#include <string>

constexpr size_t quotedMaxChars = 80;

inline std::string Quoted(const std::string& text) {
  std::string shown;
  size_t whole = 0;  // bytes of `text` shown within the room left for the mark of a cut
  for (size_t i = 0; i < text.size() && shown.size() <= quotedMaxChars; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\' || c == '\'') {
      shown += '\\';
      shown += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
    if (shown.size() <= quotedMaxChars - 3) whole = shown.size();
  }
  if (shown.size() <= quotedMaxChars) return "'" + shown + "'";
  shown.resize(whole);
  // Never cut inside a UTF-8 sequence (nor inside an escape: those were kept whole by `whole`).
  size_t end = shown.size();
  while (end > 0 && (static_cast<unsigned char>(shown[end - 1]) & 0xc0) == 0x80) --end;
  if (end > 0 && static_cast<unsigned char>(shown[end - 1]) >= 0xc0) {
    const unsigned char lead = static_cast<unsigned char>(shown[end - 1]);
    const size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
    if (shown.size() - (end - 1) < length) shown.resize(end - 1);
  }
  return "'" + shown + "...'";
}

// A key as a field's path shows it: as it is when it is a plain name (letters,
// digits, '_', at most 80 of them), else Quoted.
inline std::string FieldName(const std::string& key) {
  bool plain = !key.empty() && key.size() <= quotedMaxChars;
  for (char c : key)
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
  return plain ? key : Quoted(key);
}
