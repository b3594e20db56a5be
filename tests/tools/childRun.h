#pragma once
// varnisk-sim as a child process, with what some tests need besides RunSim:
// a signal of choice, a file size limit, a time-out, and its peak memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>
#include "simTestSupport.h"

namespace simtest {

struct ChildOptions {
  int signal = 0, signalAfterMs = 0;
  rlim_t fileSizeLimit = RLIM_INFINITY;
  int timeoutMs = 60000;
  std::vector<std::string> environment = {};  // NAME=VALUE set in the child
};
struct ChildResult {
  int status = -1;  // exit status; -1 when killed
  bool timedOut = false;
  long maxRssKb = 0;
  std::string out, err;
};

inline ChildResult RunChild(const std::vector<std::string>& args, const ChildOptions& opt = {}) {
  TempDir io;
  const std::string outPath = io.File("out"), errPath = io.File("err");
  std::vector<std::string> all{VARNISK_SIM_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  ChildResult r;
  const pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen(outPath.c_str(), "w", stdout) || !std::freopen(errPath.c_str(), "w", stderr)) _exit(99);
    if (opt.fileSizeLimit != RLIM_INFINITY) {
      std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
      const rlimit limit{opt.fileSizeLimit, opt.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    for (const std::string& e : opt.environment) putenv(const_cast<char*>(e.c_str()));
    execv(argv[0], argv.data());
    _exit(98);
  }
  const auto start = std::chrono::steady_clock::now();
  bool signalled = false;
  int wstatus = 0;
  rusage usage {};
  for (;;) {
    if (wait4(pid, &wstatus, WNOHANG, &usage) == pid) break;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    if (opt.signal != 0 && !signalled && ms >= opt.signalAfterMs) {
      kill(pid, opt.signal);
      signalled = true;
    }
    if (ms > opt.timeoutMs) {
      r.timedOut = true;
      kill(pid, SIGKILL);
      wait4(pid, &wstatus, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!r.timedOut && WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  r.maxRssKb = usage.ru_maxrss;
  r.out = ReadAll(outPath);
  r.err = ReadAll(errPath);
  return r;
}

}  // namespace simtest
