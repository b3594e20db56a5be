/*
 * Starts the executable named by VARNISK_SIM_EXE with fork and execv, its stdout and stderr sent
 * to files in a scratch directory, and hands back how it ended and what it printed. RunSim sets
 * the options and calls RunChild, which polls the child, sends the signal or the time-out kill
 * when due, and reads the files back before the directory goes. ParseJson turns the printed text
 * into a tree of Json values that keeps the order of members. Text that does not parse and a
 * missing key throw, which googletest reports as a failure of the running test.
 */
#pragma once
// Runs varnisk-sim as a child process and reads its JSON summary.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace simtest {

struct RunResult {
  int status = -1;  // exit status, -1 when the child did not exit normally
  std::string out, err;
};

// A file that cannot be opened reads as an empty string, the same as an empty file, so a caller
// that needs the file has to check the content.
inline std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// A directory of its own for one test; removed with its files.
class TempDir {
public:
  TempDir() {
    // mkdtemp writes the name it made over the six X's in place, so it needs a writable string.
    std::string tmpl = "/tmp/varnisk-sim-test-XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

// varnisk-sim as a child process: a signal of choice, a file size limit, a
// time-out, its environment and its peak memory.
struct ChildOptions {
  int signal = 0, signalAfterMs = 0;
  rlim_t fileSizeLimit = RLIM_INFINITY;
  rlim_t addressSpaceLimit = RLIM_INFINITY;  // bytes of memory the child may map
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
  // The pointers lead into the strings of all, so all must not change between here and execv. The
  // null after them tells execv where the arguments stop.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  ChildResult r;
  const pid_t pid = fork();
  if (pid == 0) {
    // Up to execv the child reports its own failures by exit status: 99 when an output file does
    // not open, 98 when execv returns.
    if (!std::freopen(outPath.c_str(), "w", stdout) || !std::freopen(errPath.c_str(), "w", stderr)) _exit(99);
    if (opt.fileSizeLimit != RLIM_INFINITY) {
      // An ignored signal stays ignored across execv, so setting it here reaches the program.
      std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
      const rlimit limit{opt.fileSizeLimit, opt.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (opt.addressSpaceLimit != RLIM_INFINITY) {
      const rlimit limit{opt.addressSpaceLimit, opt.addressSpaceLimit};
      setrlimit(RLIMIT_AS, &limit);
    }
    // putenv keeps the pointer, not a copy; the strings in opt live until execv.
    for (const std::string& e : opt.environment) putenv(const_cast<char*>(e.c_str()));
    execv(argv[0], argv.data());
    _exit(98);
  }
  const auto start = std::chrono::steady_clock::now();
  bool signalled = false;
  int wstatus = 0;
  rusage usage {};
  for (;;) {
    // WNOHANG makes wait4 return 0 while the child runs, so the loop can look at the clock about
    // every 5 ms. When it returns pid, the child is reaped and usage is filled.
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
      // This wait blocks until the killed child is reaped, which fills usage and leaves no zombie.
      wait4(pid, &wstatus, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Death by a signal leaves -1, so a status such as 130 means that the program handled the signal
  // and exited by itself.
  if (!r.timedOut && WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  r.maxRssKb = usage.ru_maxrss;
  r.out = ReadAll(outPath);
  r.err = ReadAll(errPath);
  return r;
}

// Runs varnisk-sim to its end; with interruptAfterMs > 0, sends it SIGINT that long after the start.
inline RunResult RunSim(const std::vector<std::string>& args, int interruptAfterMs = 0) {
  ChildOptions options;
  options.timeoutMs = 24 * 3600 * 1000;  // no time-out of its own: ctest's applies
  if (interruptAfterMs > 0) options.signal = SIGINT, options.signalAfterMs = interruptAfterMs;
  const ChildResult child = RunChild(args, options);
  return {child.status, child.out, child.err};
}

// The arguments of a run with more appended.
inline std::vector<std::string> With(std::vector<std::string> base, const std::vector<std::string>& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

inline void Write(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// A final newline adds no empty line: "a\nb\n" gives two lines, as "a\nb" does, and an empty text
// gives none.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Just enough JSON for the summary: objects, arrays, numbers, null, strings.
struct Json {
  enum Kind { null, number, string, array, object, boolean } kind = null;
  double num = 0.0;
  bool truth = false;
  std::string text;  // the string, or a number's literal as printed
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;  // in order of appearance

  // The first member of that name counts. A missing key, or a value that is not an object, throws
  // instead of giving a zero that a comparison could accept.
  const Json& operator[](const std::string& key) const {
    for (const auto& [k, v] : members)
      if (k == key) return v;
    throw std::out_of_range("no key " + key);
  }
  bool Has(const std::string& key) const {
    for (const auto& m : members)
      if (m.first == key) return true;
    return false;
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& m : members) keys.push_back(m.first);
    return keys;
  }
};

class JsonReader {
public:
  explicit JsonReader(const std::string& s) : s_(s) {}
  Json ReadDocument() {
    Json v = Value();
    Skip();
    if (i_ != s_.size()) Fail("text after the value");
    return v;
  }

private:
  const std::string& s_;
  size_t i_ = 0;

  [[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error("JSON: " + why + " at " + std::to_string(i_));
  }
  void Skip() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  void Expect(char c) {
    Skip();
    if (i_ >= s_.size() || s_[i_] != c) Fail(std::string("expected ") + c);
    ++i_;
  }
  std::string String() {
    Expect('"');
    std::string out;
    while (i_ < s_.size() && s_[i_] != '"') {
      if (s_[i_] == '\\') Fail("escapes are not expected");
      out += s_[i_++];
    }
    Expect('"');
    return out;
  }
  Json Value() {
    Skip();
    if (i_ >= s_.size()) Fail("unexpected end");
    Json v;
    const char c = s_[i_];
    if (c == '{') {
      v.kind = Json::object;
      ++i_;
      Skip();
      // At the end of the text s_[i_] is the NUL that ends the string, so a lone brace goes on to
      // String(), which fails.
      if (s_[i_] == '}') return ++i_, v;
      do {
        std::string key = String();
        Expect(':');
        v.members.emplace_back(key, Value());
        Skip();
      } while (i_ < s_.size() && s_[i_] == ',' && ++i_);
      Expect('}');
    } else if (c == '[') {
      v.kind = Json::array;
      ++i_;
      Skip();
      if (s_[i_] == ']') return ++i_, v;
      do {
        v.items.push_back(Value());
        Skip();
      } while (i_ < s_.size() && s_[i_] == ',' && ++i_);
      Expect(']');
    } else if (c == '"') {
      v.kind = Json::string;
      v.text = String();
    } else if (s_.compare(i_, 4, "null") == 0) {
      i_ += 4;
    } else if (s_.compare(i_, 4, "true") == 0 || s_.compare(i_, 5, "false") == 0) {
      v.kind = Json::boolean;
      v.truth = c == 't';
      i_ += v.truth ? 4 : 5;
    } else {
      // Takes the longest run of number characters and lets strtod judge it: "1-2" stops at the
      // minus and fails, and nan gives an empty run and fails too.
      const size_t start = i_;
      while (i_ < s_.size() && std::strchr("+-0123456789.eE", s_[i_])) ++i_;
      v.text = s_.substr(start, i_ - start);
      char* end = nullptr;
      v.num = std::strtod(v.text.c_str(), &end);
      if (v.text.empty() || *end != '\0') Fail("bad number");
      v.kind = Json::number;
    }
    return v;
  }
};

inline Json ParseJson(const std::string& s) { return JsonReader(s).ReadDocument(); }

inline std::string FixtureData() { return std::string(VARNISK_FIXTURES_DIR) + "/tools/dati"; }

}  // namespace simtest
