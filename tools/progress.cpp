#include "tools/progress.h"
#include <string>

Progress::Progress(uint64_t total, FILE* out, bool terminal, const char* program)
    : total_(total), out_(out), program_(program), terminal_(terminal), start_(Clock::now()), last_(start_) {}

namespace {
std::string Duration(double s) {
  if (!(s >= 0) || s > 359999) return "--:--";
  const long t = static_cast<long>(s + 0.5);
  char buf[32];
  if (t >= 3600)
    std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", t / 3600, t / 60 % 60, t % 60);
  else
    std::snprintf(buf, sizeof buf, "%ld:%02ld", t / 60, t % 60);
  return buf;
}
}  // namespace

void Progress::Update(uint64_t doneHere) {
  const uint64_t done = base_ + doneHere;
  const auto now = Clock::now();
  const auto every = terminal_ ? std::chrono::milliseconds(200) : std::chrono::milliseconds(2000);
  if (now - last_ < every || now - start_ < every) return;
  last_ = now;
  const double s = std::chrono::duration<double>(now - start_).count();
  const double rate = s > 0 ? done / s : 0.0;
  const double left = rate > 0 ? (total_ - done) / rate : -1.0;
  if (!terminal_) {
    std::fprintf(out_, "%s: %llu/%llu electrons, %.1f electrons/s, %s left\n", program_,
                 static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_), rate,
                 Duration(left).c_str());
    return;
  }
  constexpr int width = 30;
  const double fraction = total_ ? static_cast<double>(done) / total_ : 1.0;
  const int filled = static_cast<int>(fraction * width);
  std::string bar(filled, '#');
  bar.resize(width, '.');
  std::fprintf(out_, "\r[%s] %3.0f%%  %llu/%llu electrons  %.0f/s  %s left \x1b[K", bar.c_str(), fraction * 100,
               static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_), rate,
               Duration(left).c_str());
  std::fflush(out_);
  drawn_ = true;
}

void Progress::Finish() {
  if (drawn_) std::fputs("\r\x1b[K", out_);
  drawn_ = false;
}
