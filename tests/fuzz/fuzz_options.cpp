// Arbitrary bytes as varnisk-sim's command line (arguments split at NUL
// bytes): the parser refuses in one line, or what it accepts is within the
// ranges the runner relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/simOptions.h"

namespace {

bool Sound(const SimOptions& o) {
  bool ok = o.electrons <= maxElectrons && o.threads >= 1 && o.threads <= maxThreads && o.maxSteps >= 1 &&
            o.maxSteps <= maxMaxSteps && (!o.singleStream || o.threads == 1) &&
            (!o.hasShard || (o.shardIndex < o.shardCount && o.shardCount <= 1000000));
  for (double e : o.energiesKev) ok = ok && e > minEnergyKev && e <= maxEnergyKev;
  for (int z : o.elements) ok = ok && z >= 1 && z <= 99;
  for (int32_t c : o.compounds) ok = ok && c >= 0;
  for (int axis = 0; axis < 3; ++axis)
    ok = ok && (!o.hasSize[axis] || (std::isfinite(o.sizeNm[axis]) && o.sizeNm[axis] >= minSizeNm));
  for (double t : o.tiltsDeg) ok = ok && t >= 0 && t < maxTiltDeg;
  ok = ok && o.layers.size() <= static_cast<size_t>(maxLayers);
  for (size_t k = 0; k < o.layers.size(); ++k) {
    // Every layer but the last has thicknesses, each positive and finite; the last has none.
    ok = ok && o.layers[k].thicknessesNm.empty() == (k + 1 == o.layers.size());
    for (double t : o.layers[k].thicknessesNm) ok = ok && std::isfinite(t) && t > 0;
  }
  return ok && (!o.hasSize[1] || o.sizeNm[1] < maxSizeYNm) && (o.trajectoriesAll <= !o.trajectories.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size && args.size() <= 64; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back() += static_cast<char>(data[i]);
  }
  SimOptions o;
  std::string error;
  switch (ParseSimOptions(args, o, error)) {
    case ParseStatus::ok:
      if (!error.empty() || !Sound(o)) __builtin_trap();
      break;
    case ParseStatus::error:
      if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
      break;
    case ParseStatus::help:
      break;
  }
  return 0;
}
