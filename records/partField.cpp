#include "records/partField.h"
#include <cmath>

Field Field::operator[](const char* key) const {
  if (!j.is_object()) throw BadField(path, "not an object");
  const auto it = j.find(key);
  if (it == j.end()) throw BadField(path + "." + key, "missing");
  return {*it, path + "." + key};
}

uint64_t Field::Count() const {
  if (j.is_number_unsigned()) return j.get<uint64_t>();
  if (j.is_number_integer()) throw BadField(path, "a negative number");
  throw BadField(path, "not a whole number");
}

double Field::Number() const {
  if (!j.is_number() || !std::isfinite(j.get<double>())) throw BadField(path, "not a finite number");
  return j.get<double>();
}

const std::string& Field::Text() const {
  if (!j.is_string()) throw BadField(path, "not a string");
  return j.get_ref<const std::string&>();
}

size_t Field::Items(long size) const {
  if (!j.is_array()) throw BadField(path, "not an array");
  if (size >= 0 && j.size() != static_cast<size_t>(size))
    throw BadField(path, std::to_string(j.size()) + " items, not " + std::to_string(size));
  return j.size();
}

SommaEsatta Field::Sum() const {
  SommaEsatta s;
  if (!SommaEsatta::FromHex(Text(), s)) throw BadField(path, "not an exact sum (32 hex digits)");
  return s;
}
