#pragma once
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

// Runs f with standard output and standard error sent to /dev/null: the
// readers' echo and refusal lines would flood the fuzzer's log. Sanitizer
// reports go to the files named by ASAN_OPTIONS/UBSAN_OPTIONS log_path.
template <class F>
void Zitto(F f) {
  std::fflush(stdout);
  std::fflush(stderr);
  const int out = dup(1), err = dup(2), nulla = open("/dev/null", O_WRONLY);
  dup2(nulla, 1);
  dup2(nulla, 2);
  f();
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(out, 1);
  dup2(err, 2);
  close(out);
  close(err);
  close(nulla);
}
