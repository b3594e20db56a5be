#pragma once
// A long help text for the tests and the benchmark of the help window:
// numbered lines of under 80 characters, at least `byte` bytes in all.
#include <cstdio>
#include <string>

namespace guitest {

inline std::string TestoLungo(size_t byte) {
  std::string testo;
  testo.reserve(byte + 81);
  char riga[96];
  for (unsigned n = 0; testo.size() < byte; ++n) {
    std::snprintf(riga, sizeof riga, "%07u  Spazio pausa / ripresa; X / C ruota attorno all'asse X; %12u\n", n, n * 7919u);
    testo += riga;
  }
  return testo;
}

}  // namespace guitest
