#include "python/trajectoryPoints.h"
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

// The fields' formats say little-endian: the records are written as the machine holds them.
static_assert(std::endian::native == std::endian::little, "point records are little-endian");

namespace {
constexpr size_t pieceBytes = 1 << 20;

const std::vector<PointField> one = {
    {"electron", "<u8", 0, 8}, {"point", "<i4", 8, 4},  {"x", "<f8", 12, 8},    {"y", "<f8", 20, 8},
    {"z", "<f8", 28, 8},       {"r", "<f4", 36, 4},     {"g", "<f4", 40, 4},    {"b", "<f4", 44, 4},
    {"region", "<i1", 48, 1}};
const std::vector<PointField> layered = [] {
  std::vector<PointField> f = one;
  f.push_back({"layer", "<i1", 49, 1});
  return f;
}();

template <class T>
std::byte* Put(std::byte* at, T value) {
  std::memcpy(at, &value, sizeof value);
  return at + sizeof value;
}
}  // namespace

const std::vector<PointField>& PointFields(bool isLayered) { return isLayered ? layered : one; }
size_t PointRecordSize(bool isLayered) { return isLayered ? 50 : 49; }

std::byte* PointPieces::NewRecord() {
  if (pieces_.empty() || used_ == full_) {
    full_ = pieceBytes / record_ * record_;  // whole records: a full piece is used to its end
    pieces_.push_back(std::make_unique_for_overwrite<std::byte[]>(full_));
    used_ = 0;
  }
  std::byte* at = pieces_.back().get() + used_;
  used_ += record_;
  return at;
}

void PointPieces::Clear() {
  pieces_.clear();
  full_ = used_ = 0;
}

PointArray::~PointArray() { std::free(data_); }

void PointArray::Reserve(size_t bytes) {
  if (bytes <= capacity_) return;
  const size_t grown = std::max(bytes, capacity_ + capacity_ / 2);
  void* moved = std::realloc(data_, grown);
  if (!moved) throw std::bad_alloc();
  data_ = static_cast<std::byte*>(moved);
  capacity_ = grown;
}

void PointArray::Append(const PointPieces& pieces) {
  pieces.ForEach([this](const std::byte* from, size_t bytes) {
    if (bytes > SIZE_MAX - bytes_) throw std::bad_alloc();
    Reserve(bytes_ + bytes);
    std::memcpy(data_ + bytes_, from, bytes);
    bytes_ += bytes;
  });
}

std::byte* PointArray::Release() {
  std::byte* out = data_;
  if (!out) {
    out = static_cast<std::byte*>(std::malloc(1));
    if (!out) throw std::bad_alloc();
  } else if (bytes_ > 0 && bytes_ < capacity_) {
    if (void* shrunk = std::realloc(data_, bytes_)) out = static_cast<std::byte*>(shrunk);
  }
  data_ = nullptr;
  bytes_ = capacity_ = 0;
  return out;
}

void PointSink::Electron(uint64_t index, const SingleTrajectory& t) {
  const TrajectoryPoints points = PointsOf(t);
  const int last = LastWrittenPoint(points, whole_);
  for (int p = 0; p <= last; ++p) {
    std::byte* at = out_.NewRecord();
    at = Put(at, index);
    at = Put(at, static_cast<int32_t>(p));
    at = Put(at, points.x[p]);
    at = Put(at, points.y[p]);
    at = Put(at, points.z[p]);
    at = Put(at, points.r[p]);
    at = Put(at, points.g[p]);
    at = Put(at, points.b[p]);
    at = Put(at, static_cast<int8_t>(points.regione[p]));
    // The point's region says whether it is inside, as the engine found it.
    if (layers_) Put(at, static_cast<int8_t>(points.regione[p] == regioneDentro ? layers_->At(points.y[p]) : -1));
  }
}
