#include "sample/dataFileText.h"
#include <cstdio>
#include <memory>
#include "sample/fileRegolare.h"

std::string ReadDataFileText(const std::string& path, std::int64_t maxBytes, std::string& text) {
  const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
  switch (StatoDelFileDati(path.c_str(), maxBytes)) {
    case StatoFileDati::mancante: return "missing";
    case StatoFileDati::nonRegolare: return "not a regular file";
    case StatoFileDati::troppoGrande: return tooLarge;
    case StatoFileDati::leggibile: break;
  }
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return "cannot be opened";
  char buf[1 << 14];
  size_t got;
  // The file may grow between the check and the reading: the limit holds for what is read.
  while ((got = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
    text.append(buf, got);
    if (static_cast<std::int64_t>(text.size()) > maxBytes) return tooLarge;
  }
  return std::ferror(f.get()) ? "read error" : "";
}
