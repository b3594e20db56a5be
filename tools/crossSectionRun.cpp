/*
 * Carries one subcommand from its arguments to its exit status: parse, start wxBase, compute a
 * report, turn it into one text and write that to stdout. Help and parse errors return before
 * wxBase starts.
 */
#include "tools/crossSectionRun.h"
#include <wx/init.h>
#include <cstdio>
#include "records/crossSectionSetup.h"
#include "tools/crossSectionOptions.h"

namespace {

constexpr const char* kProg = "varnisk-sim cross-sections: ";

int Refuse(const std::string& message) {
  std::fprintf(stderr, "%s%s\n", kProg, message.c_str());
  return 2;
}

}  // namespace

int RunCrossSections(const std::vector<std::string>& args) {
  SimOptions o;
  std::string error;
  switch (ParseCrossSectionOptions(args, o, error)) {
    case ParseStatus::help:
      std::fputs(CrossSectionUsage(), stdout);
      return 0;
    case ParseStatus::error:
      return Refuse(error + " (see --help)");
    case ParseStatus::ok:
      break;
  }
  // The table readers use wxBase (text files, encodings, the log).
  wxInitializer wx;
  if (!wx.IsOk()) return std::fputs("varnisk-sim: wxWidgets could not be initialised\n", stderr), 1;
  CrossSectionReport report;
  if (std::string bad = CrossSectionsOf(o, report, "--elastic rutherford"); !bad.empty()) return Refuse(bad);
  // dump ends without a newline, so the JSON branch adds one.
  const std::string text = o.csv ? CrossSectionCsv(report) : CrossSectionJson(report).dump(2) + "\n";
  // A short fwrite shows a failure at once; the flush shows one that appears only when buffered
  // bytes leave the process.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "%swriting to stdout failed\n", kProg);
    return 1;
  }
  return 0;
}
