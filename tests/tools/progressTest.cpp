// Progress lines name the program that prints them (varnisk-sim or its MPI runner).
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include "tools/progress.h"

namespace {
std::string Written(FILE* f) {
  std::rewind(f);
  std::string text;
  char buf[256];
  while (size_t got = std::fread(buf, 1, sizeof buf, f)) text.append(buf, got);
  return text;
}
}  // namespace

TEST(Progress, PlainLinesCarryTheProgramsName) {
  FILE* single = std::tmpfile();
  FILE* mpi = std::tmpfile();
  ASSERT_TRUE(single && mpi);
  Progress a(4000, single, false);
  Progress b(4000, mpi, false, "varnisk-sim-mpi");
  // Plain lines come at most every two seconds.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  a.Update(1000);
  b.Update(1000);
  EXPECT_EQ(Written(single).rfind("varnisk-sim: 1000/4000 electrons", 0), 0u) << Written(single);
  EXPECT_EQ(Written(mpi).rfind("varnisk-sim-mpi: 1000/4000 electrons", 0), 0u) << Written(mpi);
  std::fclose(single);
  std::fclose(mpi);
}
