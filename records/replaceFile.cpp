#include "records/replaceFile.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

// A name no other writer is likely to pick; O_EXCL settles the rest.
std::string TemporaryName(const std::string& target, unsigned attempt) {
  static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long long x = static_cast<unsigned long long>(now.tv_nsec) ^
                         (static_cast<unsigned long long>(getpid()) << 20) ^ (attempt * 0x9e3779b97f4a7c15ULL);
  std::string name = target + ".tmp-";
  for (int i = 0; i < 6; ++i, x /= 36) name += digits[x % 36];
  return name;
}

// The canonical form of a path that may not exist yet: its directory resolved.
std::string Canonical(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string dir = p.has_parent_path() ? p.parent_path().string() : ".";
  char resolved[PATH_MAX];
  if (!realpath(dir.c_str(), resolved)) return path;
  return std::string(resolved) + "/" + p.filename().string();
}

}  // namespace

bool ReplacingFile::Open(const std::string& target, std::string& error) {
  Abandon();
  if (target.empty()) {
    error = "no file name";
    return false;
  }
  struct stat st {};
  bool keepMode = false;
  if (stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = std::strerror(EISDIR);
      return false;
    }
    // A device or a pipe would be replaced by a file, not written.
    if (!S_ISREG(st.st_mode)) {
      error = "Not a regular file";
      return false;
    }
    keepMode = true;
  }
  int fd = -1;
  std::string name;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    name = TemporaryName(target, attempt);
    // Created with 0666: the kernel applies the umask (and a default ACL) as for any new file.
    fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  if ((keepMode && fchmod(fd, st.st_mode & 07777) != 0) || !(stream_ = fdopen(fd, "w"))) {
    error = std::strerror(errno);
    close(fd);
    unlink(name.c_str());
    return false;
  }
  target_ = target;
  temporary_ = name;
  return true;
}

bool ReplacingFile::Commit(std::string& error) {
  if (!stream_) {
    error = "not open";
    return false;
  }
  errno = 0;
  const bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
  const int writeErrno = errno;
  const bool closed = std::fclose(stream_) == 0;
  const int closeErrno = errno;
  stream_ = nullptr;
  if (!written || !closed) {
    const int e = !written ? writeErrno : closeErrno;
    error = e != 0 ? std::strerror(e) : "write failed";
    Abandon();
    return false;
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = std::strerror(errno);
    Abandon();
    return false;
  }
  temporary_.clear();
  return true;
}

void ReplacingFile::Abandon() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

bool ReplaceFile(const std::string& target, const std::function<bool(const std::string&)>& write,
                 std::string& error) {
  ReplacingFile file;
  if (!file.Open(target, error)) return false;
  if (!write(file.TemporaryPath())) {
    error = "the content could not be written";
    return false;  // the destructor removes the temporary
  }
  return file.Commit(error);
}

bool ReplaceFileWithText(const std::string& target, const std::string& text, std::string& error) {
  ReplacingFile file;
  if (!file.Open(target, error)) return false;
  if (std::fwrite(text.data(), 1, text.size(), file.Stream()) != text.size()) {
    error = std::strerror(errno);
    return false;
  }
  return file.Commit(error);
}

bool SameOutputFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  const bool hasA = stat(a.c_str(), &sa) == 0, hasB = stat(b.c_str(), &sb) == 0;
  if (hasA && hasB) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (hasA != hasB) return false;
  return Canonical(a) == Canonical(b);
}

const std::string* InputWrittenBy(const std::string& output, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs)
    if (SameOutputFile(output, input)) return &input;
  return nullptr;
}
