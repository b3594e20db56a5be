#pragma once
#include <unistd.h>
#include <cstdio>
#include <iostream>

// The start-up writes the sample file's headers to stdout, which here carries
// only the summary, and the readers and the toolkit report on stderr. Both
// are held back: a refusal is a single line, and a run shows them only when
// asked to (--verbose).
class OutputHold {
public:
  OutputHold(FILE* stream, int fd) : stream_(stream), fd_(fd) {
    std::cout.flush();
    std::fflush(stream_);
    saved_ = dup(fd_);
    held_ = std::tmpfile();
    if (saved_ >= 0 && held_) dup2(fileno(held_), fd_);
  }
  void End() {
    std::cout.flush();
    std::fflush(stream_);
    if (saved_ >= 0) {
      dup2(saved_, fd_);
      close(saved_);
      saved_ = -1;
    }
  }
  void Release(FILE* to) {
    End();
    if (!held_) return;
    std::rewind(held_);
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, held_)) > 0) std::fwrite(buf, 1, got, to);
    std::fclose(held_);
    held_ = nullptr;
  }
  ~OutputHold() {
    End();
    if (held_) std::fclose(held_);
  }

private:
  FILE* stream_;
  int fd_;
  int saved_ = -1;
  FILE* held_ = nullptr;
};

