// A new output added as the architecture describes: a recorder of its own
// (pathInsideRecorder.h) and one line naming the run's list with it. It runs
// through blocks on threads, parts read back and merged, and the summary,
// beside the run's own outputs, which it leaves as they were.
#include <gtest/gtest.h>

#include <atomic>

#include "records/parallelRun.h"
#include "records/part.h"
#include "records/partCheck.h"
#include "records/summaryJson.h"
#include "tests/core/records/pathInsideRecorder.h"
#include "tests/core/supporto.h"

namespace {

using WithPath = RecordersWith<PathInsideRecorder>;  // the one registration line

class AddingAnOutput : public prova::StatoCore {
protected:
  template <class R>
  static RunOutcomeOf<R> Run(const Experiment& x, unsigned threads, uint64_t first, uint64_t end) {
    const std::atomic<bool> stop{false};
    return RunBlocks<R>(x, electrons, 7u, threads, nullptr, false, stop, nullptr, first, end);
  }
  // Compared as text: a mean of nothing is NaN, which equals nothing.
  static nlohmann::ordered_json Summary(const Experiment& x, const auto& recorders) {
    RunDescription run;
    run.energyKev = x.energyKev;
    run.sample = &x.sample;
    return SummaryJson(run, recorders);
  }
  static constexpr uint64_t electrons = 2500;  // three blocks, the last one short
};

TEST_F(AddingAnOutput, RunsThroughBlocksPartsAndTheSummary) {
  const Experiment x = Box(29, 20, 0.3, 0.3, 0.3);
  const nlohmann::ordered_json whole = Summary(x, Run<WithPath>(x, 2, 0, 3).recorders);
  ASSERT_TRUE(whole.contains("mean_path_inside_nm"));
  // A 300 nm copper cube at 20 keV: every electron that enters travels inside, at most its range (~1.5 um).
  EXPECT_GT(whole["mean_path_inside_nm"].get<double>(), 50.0);
  EXPECT_LT(whole["mean_path_inside_nm"].get<double>(), 1500.0);

  // The run's own outputs are those of the list without it.
  nlohmann::ordered_json without = whole;
  without.erase("mean_path_inside_nm");
  EXPECT_EQ(without.dump(), Summary(x, Run<RunRecorders>(x, 1, 0, 3).recorders).dump());

  // Two shards written as parts, read back, checked and added: the whole run's numbers, bit for bit.
  PartRun run;
  run.electrons = electrons, run.energyKev = x.energyKev, run.maxSteps = x.maxSteps, run.sample = x.sample;
  std::optional<PartOf<WithPath>> merged;
  for (const auto& [first, end] : {std::pair<uint64_t, uint64_t>{0, 1}, {1, 3}}) {
    PartOf<WithPath> part(x);
    part.firstBlock = first, part.endBlock = end, part.totalBlocks = 3;
    part.recorders = Run<WithPath>(x, 1, first, end).recorders;
    const nlohmann::ordered_json text = nlohmann::ordered_json::parse(PartJson(part, {x.energyKev, false}).dump());
    ASSERT_TRUE(text["sums"].contains("path_inside_nm"));
    PartOf<WithPath> read(x);
    std::string error;
    ASSERT_TRUE(PartFromJson(text, read, {x.energyKev, false}, error)) << error;
    ASSERT_TRUE(CheckPart(read, run, error)) << error;
    if (merged) merged->recorders.Add(read.recorders);
    else merged.emplace(read);
  }
  EXPECT_EQ(Summary(x, merged->recorders).dump(), whole.dump());

  // A part whose new sum was tampered with is refused, naming it.
  PartOf<WithPath> part(x);
  part.totalBlocks = 3;
  nlohmann::ordered_json text = nlohmann::ordered_json::parse(PartJson(part, {x.energyKev, false}).dump());
  text["sums"]["path_inside_nm"] = "nan";
  std::string error;
  EXPECT_TRUE(PartFromJson(text, part, {x.energyKev, false}, error));
  EXPECT_FALSE(CheckPart(part, run, error));
  EXPECT_NE(error.find("part.sums.path_inside_nm"), std::string::npos) << error;
}

}  // namespace
