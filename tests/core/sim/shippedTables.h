#pragma once
// The element, compound and Mott tables shipped in ini/, read once, for the
// tests that check the engine against the real data.
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "sample/materiali.h"
#include "sample/mottTable.h"

namespace shipped {

inline const std::string dataDir = std::string(VARNISK_SOURCE_DIR) + "/";

inline const _Atomi& Atoms() {
  static const _Atomi atoms = [] {
    _Atomi a;
    a.LeggiDati((dataDir + "ini/defAtomieDens.VarniskDati").c_str());
    return a;
  }();
  return atoms;
}

inline const _Composti& Compounds() {
  static const _Composti compounds = [] {
    _Composti c;
    c.LeggiDati((dataDir + "ini/defComposti.VarniskDati").c_str(), Atoms());
    return c;
  }();
  return compounds;
}

// Element z's Mott table as read from its file.
inline MottTable Raw(int z) {
  MottTable t;
  EXPECT_EQ(ReadMottTable(dataDir + MottTableFile(z), t), "");
  return t;
}

// Grid angle j of the Mott tables in radians.
inline double Radians(int j) { return MottAngleDeg(j) * std::numbers::pi / 180.0; }

}  // namespace shipped
