#pragma once
// One element's table of elastic cross sections for the NIST model, as read
// from ini/nist/ENN.D64: the atomic number, then 61 energies, each with the
// total cross section (a0^2) and the 201 points q_0..q_200 of q = sin(theta/2)
// at which the cumulative angular distribution reaches 0, 1/200, ..., 1.
#include <string>

constexpr int nistEnergyCount = 61;
constexpr int nistPointCount = 201;  // q_0 .. q_200
constexpr int nistIntervalCount = nistPointCount - 1;
constexpr int nistLastElement = 96;
constexpr int nistNumbersPerEnergy = 1 + nistPointCount;
constexpr int nistNumbers = 1 + nistEnergyCount * nistNumbersPerEnergy;  // 12 323
// a0^2 in A^2 (a0 = 0.529177 A).
constexpr double nistA2PerBohr2 = 0.2800285;
// The tables' first and last energies, keV: E_j = 0.05 keV * 400^(j / 60).
constexpr double nistFirstEnergyKev = 0.05;
constexpr double nistLastEnergyKev = 20.0;

// Larger than any table holds (about 160 KB): a bigger file is refused unread.
constexpr long long nistTableMaxBytes = 512 << 10;

struct NistTable {
  double totalA2[nistEnergyCount] = {};  // converted from a0^2
  double q[nistEnergyCount][nistPointCount] = {};
};

// The file of element z below the data directory: "ini/nist/ENN.D64".
std::string NistTableFile(int z);

// Reads element z's table. Empty when it is sound, else one line naming the
// file: a missing or non-regular file, one too large, anything but numbers
// and blanks, too few or too many numbers, a number that is not finite, a
// first number that is not z, a total cross section that is not positive, or
// q points that do not rise from q_0 = 0 to q_200 = 1 without falling (with
// q_199 above 0, where the last interval's tail starts).
std::string ReadNistTable(const std::string& path, int z, NistTable& out);
