#pragma once
#include <sys/stat.h>

// Data files are read only when they are regular files: a directory or a
// device under a data file's name is treated as a missing file.
inline bool FileRegolare(const char* percorso) {
  struct stat st {};
  return percorso && stat(percorso, &st) == 0 && S_ISREG(st.st_mode);
}
