#include "tools/optionParts.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

// Plain decimal digits only: no sign, no blanks, no exponent, no base prefix.
bool ParseUnsigned(const std::string& s, uint64_t max, uint64_t& out) {
  if (s.empty() || s.size() > 20) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0' || v > max) return false;
  out = v;
  return true;
}

// A finite decimal number taking the whole text ("1e3" is fine; "10keV", "0x10", "inf" are not).
bool ParseFinite(const std::string& s, double& out) {
  // strtod also reads hexadecimal, "inf" and "nan" forms: only decimal characters pass.
  if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

namespace {
// CLI11's own messages, joined into one line.
std::string OneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    const bool blank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
    if (blank && (line.empty() || line.back() == ' ')) continue;
    line += blank ? ' ' : c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line.empty() ? "bad command line" : line;
}

}  // namespace

// Thrown from an option's callback; CLI11 passes the text on as the message.
[[noreturn]] void Refuse(const std::string& message) { throw CLI::ValidationError(message); }

CLI::Option* AddValue(CLI::App& app, const std::string& name, const std::string& typeName,
                      const std::string& description, Apply apply) {
  CLI::callback_t take = [name, apply = std::move(apply)](const CLI::results_t& values) {
    if (values.size() > 1) Refuse(name + " given more than once");
    if (const std::string what = apply(values.front()); !what.empty())
      Refuse(name + ": " + Quoted(values.front()) + " is not " + what);
    return true;
  };
  // TakeAll: a repeated option reaches `take`, which refuses it in its own words.
  return app.add_option(name, std::move(take), description)
      ->type_name(typeName)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// A flag takes no value: `--verbose=no` is refused rather than read as a boolean. CLI11
// records a bare flag as "true", so `--verbose=true` passes as `--verbose`.
CLI::Option* AddFlag(CLI::App& app, const std::string& name, const std::string& description, bool& field) {
  CLI::callback_t take = [name, &field](const CLI::results_t& values) {
    if (values.size() > 1) Refuse(name + " given more than once");
    if (values.front() != "true") Refuse(name + " takes no value (" + Quoted(values.front()) + " given)");
    field = true;
    return true;
  };
  return app.add_option(name, std::move(take), description)
      ->expected(0)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

std::string ParseElasticModel(const std::string& v, SimOptions& o) {
  if (!ParseElasticModelName(v, o.elastic)) return "mott, nist or rutherford";
  o.hasElastic = true;
  return {};
}

std::string WholeNumber(const std::string& v, uint64_t min, uint64_t max, uint64_t& out, const std::string& what) {
  return ParseUnsigned(v, max, out) && out >= min ? std::string() : what;
}

// A comma-separated list: each item goes through `item`, which returns what
// the item should have been; the first bad item is named.
std::string ForEachItem(const std::string& v, const std::string& listOf,
                        const std::function<std::string(const std::string&)>& item) {
  size_t start = 0;
  for (;;) {
    const size_t comma = v.find(',', start);
    const std::string one = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (const std::string what = item(one); !what.empty())
      return v.find(',') == std::string::npos ? what : listOf + " (" + Quoted(one) + " is not " + what + ")";
    if (comma == std::string::npos) return {};
    start = comma + 1;
  }
}

ParseStatus ParseArguments(CLI::App& app, const std::vector<std::string>& args, std::string& error) {
  // CLI11 takes the arguments last first. It reads `--name=` as `--name` followed by the
  // next argument; splitting off the empty value keeps `--trajectories= --verbose` from
  // writing to a file named "--verbose".
  std::vector<std::string> reversed;
  reversed.reserve(args.size() + 1);
  for (auto it = args.rbegin(); it != args.rend(); ++it) {
    const size_t eq = it->find('=');
    if (it->rfind("--", 0) == 0 && eq != std::string::npos && eq > 2 && eq + 1 == it->size()) {
      reversed.emplace_back();
      reversed.push_back(it->substr(0, eq));
    } else {
      reversed.push_back(*it);
    }
  }

  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return ParseStatus::help;
  } catch (const CLI::ArgumentMismatch& e) {
    // A value option takes the argument after it whatever it looks like, and every
    // repeated option is refused by its callback: what is left is a value option given last.
    if (!args.empty() && args.back().rfind("--", 0) == 0 && app.get_option_no_throw(args.back()) != nullptr)
      error = args.back() + " needs a value";
    else
      error = OneLine(e.what());
    return ParseStatus::error;
  } catch (const CLI::ParseError& e) {
    error = OneLine(e.what());
    return ParseStatus::error;
  }

  if (const std::vector<std::string> extra = app.remaining(); !extra.empty()) {
    error = (extra.front().rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + Quoted(extra.front());
    return ParseStatus::error;
  }
  return ParseStatus::ok;
}

std::string UsageOf(const std::function<void(CLI::App&, SimOptions&)>& describe) {
  SimOptions unused;
  CLI::App app;
  describe(app, unused);
  return app.help();
}
