#pragma once
#include <sys/stat.h>

#include <cstdint>

// Data files are read only when they are regular files: a directory, a pipe
// or a device under a data file's name is treated as a missing file. The
// check comes before the file is opened, since opening a pipe waits for a
// writer that may never come.
inline bool FileRegolare(const char* percorso) {
  struct stat st {};
  return percorso && stat(percorso, &st) == 0 && S_ISREG(st.st_mode);
}

// The largest data file read, per kind. The shipped tables hold under 3 KB
// and sample.ini under 1 KB: the limits leave room for comments and longer
// records (about 90 and 400 times the shipped sizes) and refuse at once a
// file whose reading would take the memory of the machine.
constexpr std::int64_t massimoByteTabella = 256 << 10;  // element and compound tables
constexpr std::int64_t massimoByteSampleIni = 256 << 10;

enum class StatoFileDati { leggibile, mancante, nonRegolare, troppoGrande };

// Whether a data file can be read: present, regular, at most `massimoByte`.
inline StatoFileDati StatoDelFileDati(const char* percorso, std::int64_t massimoByte) {
  struct stat st {};
  if (!percorso || stat(percorso, &st) != 0) return StatoFileDati::mancante;
  if (!S_ISREG(st.st_mode)) return StatoFileDati::nonRegolare;
  if (st.st_size > massimoByte) return StatoFileDati::troppoGrande;
  return StatoFileDati::leggibile;
}
