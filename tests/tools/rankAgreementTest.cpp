/*
 * Turns lists of offers, one string per rank in rank order, into a verdict and compares its kind,
 * exit status and printed lines exactly. The offers come from RunOffer, RefusalOffer and
 * HelpOffer, and Judge weighs them together: a refusal outranks help, and differing configurations
 * are a refusal too. A second table checks how rank numbers fold into the short lists seen in
 * grouped messages.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tools/rankAgreement.h"

namespace {

using Json = nlohmann::ordered_json;

// Another energy changes /energy_kev and nothing else, so the expected message can name exactly
// that path.
Json Configuration(double energyKev = 20) {
  return {{"data", {{"elements", "0123456789abcdef"}}}, {"energy_kev", energyKev}, {"seed", 7}};
}

struct Case {
  const char* name;
  std::vector<std::string> offers;
  Verdict::Kind kind;
  int status;
  std::vector<std::string> lines;
};

TEST(RankAgreement, VerdictOnTheRanksOffers) {
  const std::string run = RunOffer(Configuration());
  const std::string a = RefusalOffer("--data: 'x' is not a directory", 2);
  const std::string b = RefusalOffer("--energy: 0.1 is too low", 2);
  // An offer's index is its rank: {a, a, a, run, b, a} puts a on ranks 0, 1, 2 and 5. A single
  // rank's refusal carries no rank prefix. When ranks 1 and 2 both differ from rank 0, only the
  // first is reported.
  const Case cases[] = {
      {"every rank the same", {run, run, run}, Verdict::run, 0, {}},
      {"one rank alone refusing", {a}, Verdict::refuse, 2, {"--data: 'x' is not a directory"}},
      {"the last rank refusing", {run, a}, Verdict::refuse, 2, {"rank 1: --data: 'x' is not a directory"}},
      {"refusals grouped by message",
       {a, a, a, run, b, a},
       Verdict::refuse,
       2,
       {"ranks 0-2, 5: --data: 'x' is not a directory", "rank 4: --energy: 0.1 is too low"}},
      {"the highest status of the refusals",
       {run, RefusalOffer("x", 3), a},
       Verdict::refuse,
       3,
       {"rank 1: x", "rank 2: --data: 'x' is not a directory"}},
      {"help without refusals", {run, HelpOffer()}, Verdict::help, 0, {}},
      {"a refusal over help", {HelpOffer(), a}, Verdict::refuse, 2, {"rank 1: --data: 'x' is not a directory"}},
      {"an offer that is not JSON", {run, "{trunc"}, Verdict::refuse, 2, {"rank 1: sent an offer that is not one"}},
      {"different data on one rank",
       {run, run, RunOffer(Json{{"data", {{"elements", "fedcba9876543210"}}}, {"energy_kev", 20}, {"seed", 7}})},
       Verdict::refuse,
       2,
       {"rank 2 would run another configuration than rank 0 (/data/elements differs): every rank needs the same "
        "data files and options"}},
      {"another energy on one rank",
       {run, RunOffer(Configuration(25)), RunOffer(Configuration(30))},
       Verdict::refuse,
       2,
       {"rank 1 would run another configuration than rank 0 (/energy_kev differs): every rank needs the same data "
        "files and options"}},
  };
  for (const Case& c : cases) {
    const Verdict v = Judge(c.offers);
    EXPECT_EQ(v.kind, c.kind) << c.name;
    EXPECT_EQ(v.status, c.status) << c.name;
    EXPECT_EQ(v.lines, c.lines) << c.name;
  }
}

TEST(RankAgreement, RankListsFoldRuns) {
  // Two neighbours already fold, 7 and 8 to 7-8, while 1 and 3 stay apart.
  const std::pair<std::vector<int>, const char*> cases[] = {
      {{0}, "rank 0"}, {{1, 3}, "ranks 1, 3"}, {{0, 1, 2, 5, 7, 8}, "ranks 0-2, 5, 7-8"}};
  for (const auto& [ranks, text] : cases) EXPECT_EQ(RankList(ranks), text);
}

}  // namespace
