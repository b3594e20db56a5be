#pragma once
// A run's trajectory points as fixed-size records in one growing buffer, the
// memory of the Python module's structured array: the points of
// varnisk-sim --trajectories, without their text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "records/parallelRun.h"
#include "records/trajectoryCsv.h"

// One field of a point's record: its name (the file's column), its NumPy
// type and its place in the record. Records are packed, field after field.
struct PointField {
  const char* name;
  const char* format;  // NumPy's, little-endian
  size_t offset, size;
};
// electron, point, x, y, z, r, g, b, region, and with layers layer.
const std::vector<PointField>& PointFields(bool layered);
size_t PointRecordSize(bool layered);

// The records of some points, in pieces of at most 1 MiB, so that a block's
// points grow without being copied.
class PointPieces {
public:
  explicit PointPieces(size_t recordSize) : record_(recordSize) {}
  std::byte* NewRecord();
  // Each piece with its bytes in use, in order.
  template <class Use>
  void ForEach(Use use) const {
    for (size_t k = 0; k < pieces_.size(); ++k) use(pieces_[k].get(), k + 1 < pieces_.size() ? full_ : used_);
  }
  void Clear();

private:
  size_t record_, full_ = 0, used_ = 0;
  std::vector<std::unique_ptr<std::byte[]>> pieces_;
};

// The records of every point, in one block of memory that grows in place
// (large blocks are remapped by the allocator, not copied). Throws
// std::bad_alloc when it cannot grow.
class PointArray {
public:
  explicit PointArray(bool layered) : layered_(layered), record_(PointRecordSize(layered)) {}
  ~PointArray();
  PointArray(const PointArray&) = delete;
  PointArray& operator=(const PointArray&) = delete;

  bool Layered() const { return layered_; }
  size_t RecordSize() const { return record_; }
  uint64_t Count() const { return bytes_ / record_; }
  void Append(const PointPieces& pieces);
  // The records, shrunk to fit, for whoever frees them with std::free; the
  // array is then empty. Never null.
  std::byte* Release();

private:
  void Reserve(size_t bytes);
  bool layered_;
  size_t record_;
  std::byte* data_ = nullptr;
  size_t bytes_ = 0, capacity_ = 0;
};

// Writes every electron it receives as records (an ElectronSink): the points
// the trajectories file would hold.
class PointSink {
public:
  PointSink(PointPieces& out, bool wholeFlight, const SampleLayers* layers)
      : out_(out), whole_(wholeFlight), layers_(layers) {}
  bool NeedsWholeFlight() const { return whole_; }
  void Electron(uint64_t index, const SingleTrajectory& t);

private:
  PointPieces& out_;
  bool whole_;
  const SampleLayers* layers_;
};

// The keeper of a run's points for RunBlocksWith: each block's points in
// pieces of their own, appended to `out` in block order.
template <class Recorders>
struct PointBlockRows {
  PointArray& out;
  bool wholeFlight;
  const SampleLayers* layers;  // null for one layer

  struct Held {
    std::unique_ptr<PointPieces> points;
  };
  void Run(BlockEngine<Recorders>& engine, uint64_t first, uint64_t count, uint64_t seed, Held& h, Recorders& into) {
    h.points = std::make_unique<PointPieces>(out.RecordSize());
    PointSink sink(*h.points, wholeFlight, layers);
    engine.Run(first, count, seed, sink, into);
  }
  bool Append(Held& h) {
    out.Append(*h.points);
    h.points.reset();
    return true;
  }
};
