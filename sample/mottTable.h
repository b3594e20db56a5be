#pragma once
// One element's table of elastic cross sections for the Mott model, as read
// from ini/mott/NN.dat: 26 energies, each with the differential cross
// section at 96 angles, the total cross section and the mean free path.
#include <string>

constexpr int mottEnergyCount = 26;
constexpr int mottAngleCount = 96;
constexpr int mottLastElement = 94;
constexpr int mottNumbersPerEnergy = mottAngleCount + 2;
constexpr int mottNumbers = mottEnergyCount * mottNumbersPerEnergy;  // 2548

// The tables' energies, keV, ascending.
inline constexpr double mottEnergiesKev[mottEnergyCount] = {
    0.02, 0.05, 0.075, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1,
    2,    3,    4,     5,   6,   7,   8,   9,   10,  15,  20,  25,  30};

// Angle j of the grid, degrees: 0..10 every degree, then 12..180 every 2.
constexpr double MottAngleDeg(int j) { return j <= 10 ? j : 10.0 + 2.0 * (j - 10); }

// Larger than any table holds (about 33 KB): a bigger file is refused unread.
constexpr long long mottTableMaxBytes = 128 << 10;

struct MottTable {
  double dcsA2PerSr[mottEnergyCount][mottAngleCount] = {};
  double totalA2[mottEnergyCount] = {};
  double meanFreePathA[mottEnergyCount] = {};
};

// The file of element z below the data directory: "ini/mott/NN.dat".
std::string MottTableFile(int z);

// Reads one table. Empty when it is sound, else one line naming the file: a
// missing or non-regular file, one too large, anything but numbers and
// blanks (one 0x1A end mark is accepted at the end), too few or too many
// numbers, a number that is not finite, a negative value, a total cross
// section or mean free path that is not positive, or an energy whose
// angular distribution does not integrate to a positive finite number.
std::string ReadMottTable(const std::string& path, MottTable& out);
