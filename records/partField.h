#pragma once
// Reading a part file: each value with its path ("part.counts.steps"), its
// type checked, and one exception carrying "field: reason" for anything
// unexpected.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <nlohmann/json.hpp>
#include "sim/sommaEsatta.h"

struct BadField : std::runtime_error {
  BadField(const std::string& field, const std::string& why) : std::runtime_error(field + ": " + why) {}
};

// A value of the part and its path, read with its type checked.
struct Field {
  const nlohmann::ordered_json& j;
  std::string path;

  Field operator[](const char* key) const;
  Field At(size_t i) const { return {j.at(i), path + "[" + std::to_string(i) + "]"}; }
  bool Has(const char* key) const { return j.is_object() && j.contains(key); }
  uint64_t Count() const;
  double Number() const;
  const std::string& Text() const;
  // An array of `size` items (any size when -1).
  size_t Items(long size) const;
  SommaEsatta Sum() const;
  [[noreturn]] void Refuse(const std::string& why) const { throw BadField(path, why); }
};
