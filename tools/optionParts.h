#pragma once
// The pieces the runner's command lines are parsed with: numbers read
// strictly, options that refuse a repeat or a bad value in one line, and
// the parse itself, with its refusals in one line.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "sample/quoted.h"
#include "tools/simOptions.h"

// Plain decimal digits only, at most `max`.
bool ParseUnsigned(const std::string& s, uint64_t max, uint64_t& out);
// A finite decimal number taking the whole text ("1e3" is fine; "10keV", "0x10", "inf" are not).
bool ParseFinite(const std::string& s, double& out);
std::string Number(double v);  // %g
// Thrown from an option's callback; the parse passes the text on as its message.
[[noreturn]] void Refuse(const std::string& message);

// Stores one option's text in its field, or returns what the text should have been.
using Apply = std::function<std::string(const std::string&)>;
// An option with a value, refused when repeated or when `apply` refuses its text.
CLI::Option* AddValue(CLI::App& app, const std::string& name, const std::string& typeName,
                      const std::string& description, Apply apply);
// A flag: no value, refused when repeated.
CLI::Option* AddFlag(CLI::App& app, const std::string& name, const std::string& description, bool& field);

// --elastic's text into o.elastic and o.hasElastic; else what it should have been.
std::string ParseElasticModel(const std::string& v, SimOptions& o);

// A whole number from min to max into `out`; else `what`.
std::string WholeNumber(const std::string& v, uint64_t min, uint64_t max, uint64_t& out, const std::string& what);
// A comma-separated list: each item goes through `item`, which returns what
// the item should have been; the first bad item is named.
std::string ForEachItem(const std::string& v, const std::string& listOf,
                        const std::function<std::string(const std::string&)>& item);

// The usage line first, then what the program does; an option shows the name of its value
// only (the descriptions tell which options go together).
class UsageFormatter : public CLI::Formatter {
public:
  std::string make_description(const CLI::App*) const override { return {}; }
  std::string make_usage(const CLI::App* app, std::string name) const override {
    return "usage: " + name + " [OPTIONS]\n\n" + app->get_description() + "\n";
  }
  std::string make_option_opts(const CLI::Option* opt) const override {
    return opt->get_type_name().empty() ? std::string() : " " + opt->get_type_name();
  }
};


// The help text of the options `describe` declares, as --help prints it.
std::string UsageOf(const std::function<void(CLI::App&, SimOptions&)>& describe);

// Parses `args` (without the program's name) into `app`'s options: ok,
// help, or error with one line in `error` (unknown options and stray
// arguments included).
ParseStatus ParseArguments(CLI::App& app, const std::vector<std::string>& args, std::string& error);
