// Arbitrary bytes as a shard's summary given to `varnisk-sim merge`, alone
// and twice (so that an accepted part is also added to itself): whatever the
// file says, merge refuses it in one line or adds it, never reading out of
// bounds, overflowing a signed number or running out of stack.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/part.h"
#include "zitto.h"

namespace {

std::string Prepare() {
  return (std::filesystem::temp_directory_path() / ("varnisk_fuzz_part_" + std::to_string(getpid()) + ".json"))
      .string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = Prepare();
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Zitto([] {
    // Stdout goes nowhere that fails: merge adds the part (0) or refuses it (2).
    for (const std::vector<std::string>& args : {std::vector<std::string>{path}, {path, path}})
      if (const int status = RunMerge(args); status != 0 && status != 2) __builtin_trap();
  });
  return 0;
}
