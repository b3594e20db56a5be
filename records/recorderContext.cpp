#include "records/recorderContext.h"
#include "records/partField.h"

void CheckEnergySum(const SommaEsatta& sum, uint64_t count, double energyKev, const std::string& field) {
  if (!sum.Valid()) throw BadField(field, "not a number, or beyond the range of an exact sum");
  // Each block added its terms in double: allow for its rounding, not more.
  if (sum.Value() < 0) throw BadField(field, "negative");
  if (sum.Value() > static_cast<double>(count) * energyKev * (1 + 1e-9))
    throw BadField(field, "more than its " + std::to_string(count) + " electrons carry");
}
