// varnisk-sim: the simulation engine without a window, for reproducible numbers.
#include <wx/init.h>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>
#include "tools/simOptions.h"
#include "records/part.h"
#include "tools/simRun.h"
#include "tools/crossSectionRun.h"

namespace {

int Run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "merge") return RunMerge({args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "cross-sections") return RunCrossSections({args.begin() + 1, args.end()});
  SimOptions options;
  std::string error;
  switch (ParseSimOptions(args, options, error)) {
    case ParseStatus::help:
      std::fputs(SimUsage(), stdout);
      return 0;
    case ParseStatus::error:
      std::fprintf(stderr, "varnisk-sim: %s (see --help)\n", error.c_str());
      return 2;
    case ParseStatus::ok:
      break;
  }

  // The table readers use wxBase (text files, encodings, the log).
  wxInitializer wx;
  if (!wx.IsOk()) {
    std::fputs("varnisk-sim: wxWidgets could not be initialised\n", stderr);
    return 1;
  }
  return RunSimulation(options);
}

}  // namespace

int main(int argc, char** argv) {
  // Whatever fails to find memory (a sweep's lists, a table, a block's
  // points) ends the run with one line rather than an abort without a word.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("varnisk-sim: out of memory\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "varnisk-sim: %s\n", e.what());
  }
  return 1;
}
