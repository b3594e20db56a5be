#include "tools/rankAgreement.h"
#include <algorithm>

using Json = nlohmann::ordered_json;

std::string RefusalOffer(const std::string& message, int status) {
  return Json{{"refusal", message}, {"status", status}}.dump();
}

std::string HelpOffer() { return Json{{"help", true}}.dump(); }

std::string RunOffer(const Json& configuration) { return Json{{"configuration", configuration}}.dump(); }

std::string RankList(const std::vector<int>& ranks) {
  std::string list;
  for (size_t i = 0; i < ranks.size();) {
    size_t j = i;
    while (j + 1 < ranks.size() && ranks[j + 1] == ranks[j] + 1) ++j;
    if (!list.empty()) list += ", ";
    list += std::to_string(ranks[i]);
    if (j > i) list += "-" + std::to_string(ranks[j]);
    i = j + 1;
  }
  return (ranks.size() == 1 ? "rank " : "ranks ") + list;
}

namespace {

struct Refusal {
  std::string message;
  std::vector<int> ranks;
};

// Each distinct message once, in the order of the first rank that gave it.
Verdict Refuse(const std::vector<Refusal>& refusals, int status, size_t ranks) {
  Verdict v;
  v.kind = Verdict::refuse;
  v.status = status;
  for (const Refusal& r : refusals) v.lines.push_back(ranks > 1 ? RankList(r.ranks) + ": " + r.message : r.message);
  return v;
}

}  // namespace

Verdict Judge(const std::vector<std::string>& offers) {
  std::vector<Json> parsed;
  std::vector<Refusal> refusals;
  int status = 0;
  bool help = false;
  for (size_t r = 0; r < offers.size(); ++r) {
    Json j = Json::parse(offers[r], nullptr, false);
    std::string message;
    int code = 2;
    if (!j.is_object() || !(j.contains("refusal") || j.contains("help") || j.contains("configuration"))) {
      message = "sent an offer that is not one";
    } else if (j.contains("refusal")) {
      message = j["refusal"].is_string() ? j["refusal"].get<std::string>() : "refused without a word";
      if (j.contains("status") && j["status"].is_number_integer()) code = j["status"].get<int>();
    }
    help = help || j.contains("help");
    if (!message.empty()) {
      auto same =
          std::find_if(refusals.begin(), refusals.end(), [&](const Refusal& x) { return x.message == message; });
      if (same == refusals.end()) refusals.push_back({message, {}}), same = refusals.end() - 1;
      same->ranks.push_back(static_cast<int>(r));
      status = std::max(status, code);
    }
    parsed.push_back(std::move(j));
  }
  if (!refusals.empty()) return Refuse(refusals, status, offers.size());
  if (help) return {Verdict::help, 0, {}};
  for (size_t r = 1; r < parsed.size(); ++r) {
    const Json& mine = parsed[r]["configuration"];
    const Json& first = parsed[0]["configuration"];
    if (mine == first) continue;
    const Json patch = Json::diff(first, mine);
    const std::string where = patch.empty() ? "/" : patch[0].value("path", "/");
    return {Verdict::refuse,
            2,
            {"rank " + std::to_string(r) + " would run another configuration than rank 0 (" + where +
             " differs): every rank needs the same data files and options"}};
  }
  return {};
}
