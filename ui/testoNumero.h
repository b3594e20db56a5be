#pragma once
#include <charconv>
#include <wx/string.h>

// "%g" whatever locale the toolkit has set: the text always shows a point.
inline wxString TestoNumero(double valore) {
  char testo[32];
  const auto fine = std::to_chars(testo, testo + sizeof testo, valore, std::chars_format::general, 6).ptr;
  return wxString::FromAscii(testo, fine - testo);
}
