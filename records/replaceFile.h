#pragma once
// Files written whole or not at all: the content goes to a temporary file
// beside the target, renamed over it only once complete. A new file gets the
// usual mode (0666 less the umask); a replaced regular file keeps its mode.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class ReplacingFile {
public:
  ReplacingFile() = default;
  ~ReplacingFile() { Abandon(); }
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary beside `target`, open for writing. False with
  // `error` (one line, without the path) when the target cannot be written.
  bool Open(const std::string& target, std::string& error);
  std::FILE* Stream() const { return stream_; }
  const std::string& TemporaryPath() const { return temporary_; }
  const std::string& Target() const { return target_; }

  // Flushes and closes the stream, checking both, and renames the temporary
  // over the target. On any failure the temporary is removed, the target
  // left as it was, and `error` says why.
  bool Commit(std::string& error);
  // Closes and removes the temporary; the target stays as it was.
  void Abandon();

private:
  std::string target_, temporary_;
  std::FILE* stream_ = nullptr;
};

// Writes `target` through a temporary: `write` fills the (existing, empty)
// file at the path it is given, opening it by name, and returns false on failure.
bool ReplaceFile(const std::string& target, const std::function<bool(const std::string& temporary)>& write,
                 std::string& error);
bool ReplaceFileWithText(const std::string& target, const std::string& text, std::string& error);

// Whether two paths name the same file: the same device and inode when both
// exist, else the same canonical directory and name.
bool SameOutputFile(const std::string& a, const std::string& b);

// The first of `inputs` that `output` would write over (SameOutputFile), or
// nullptr: an output may never replace a file the run reads.
const std::string* InputWrittenBy(const std::string& output, const std::vector<std::string>& inputs);
