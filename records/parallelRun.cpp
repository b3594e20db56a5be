#include "records/parallelRun.h"

bool block_run::Append(FILE* from, FILE* to) {
  char buf[1 << 16];
  size_t got;
  std::rewind(from);
  bool ok = true;
  while ((got = std::fread(buf, 1, sizeof buf, from)) > 0)
    if (std::fwrite(buf, 1, got, to) != got) ok = false;
  ok = ok && !std::ferror(from);
  std::fclose(from);
  return ok;
}

template RunOutcome RunBlocks<RunRecorders>(const Experiment&, uint64_t, uint32_t, unsigned, FILE*, bool,
                                            const std::atomic<bool>&, RunWatcher*, uint64_t, uint64_t);
