#include <gtest/gtest.h>
#include <vector>
#include "slotFate.h"
#include "tools/simRun.h"

namespace {

// Box x in [-1, 1], y in [-0.5, 0.5], z in [-2, 2]: unequal so that a wrong
// bound shows up as a wrong face.
constexpr SampleBox kBox{-1.0, 1.0, -0.5, 0.5, -2.0, 2.0};

struct Point {
  double x, y, z;
  int regione;
};

// A ring slot as the driver leaves it: points 0..n set, the rest empty, with
// region codes after n left over from an older trajectory (all 1 here, so a
// reader that looks past n is caught).
class SyntheticSlot {
public:
  explicit SyntheticSlot(const std::vector<Point>& points)
      : x_(puntiTraiettoria, puntoVuoto),
        y_(puntiTraiettoria, puntoVuoto),
        z_(puntiTraiettoria, puntoVuoto),
        r_(puntiTraiettoria, regioneDentro) {
    for (size_t i = 0; i < points.size(); ++i) {
      x_[i] = points[i].x;
      y_[i] = points[i].y;
      z_[i] = points[i].z;
      r_[i] = points[i].regione;
    }
  }
  SlotView View() const { return {x_.data(), y_.data(), z_.data(), r_.data()}; }

private:
  std::vector<double> x_, y_, z_;
  std::vector<int> r_;
};

constexpr Point kEntry{0.0, 0.5 - 1.0 / 900000, 0.0, regioneUscito};

ElectronFate Classify(const std::vector<Point>& points) {
  SyntheticSlot slot(points);
  const SlotView v = slot.View();
  return ClassifyTrajectory(v, LastPoint(v), kBox);
}

TEST(Classify, LastPointIsTheLastSetPoint) {
  EXPECT_EQ(LastPoint(SyntheticSlot({}).View()), -1);
  EXPECT_EQ(LastPoint(SyntheticSlot({kEntry}).View()), 0);
  EXPECT_EQ(LastPoint(SyntheticSlot({kEntry, {0.1, 0.2, 0.3, 1}, {0.1, 0.1, 0.3, 1}}).View()), 2);

  std::vector<Point> full(puntiTraiettoria, Point{0.0, 0.0, 0.0, regioneUscito});
  EXPECT_EQ(LastPoint(SyntheticSlot(full).View()), puntiTraiettoria - 1);
}

TEST(Classify, NoInsidePointIsMissed) {
  // The beam missed the box: the whole flight carries code 5.
  std::vector<Point> flight{kEntry};
  for (int s = 1; s < puntiTraiettoria; ++s) flight.push_back({0.0, -100.0 * s, 0.0, regioneUscito});
  EXPECT_EQ(Classify(flight), ElectronFate::missed);
  // Point 0 does not count even if it were marked inside.
  EXPECT_EQ(Classify({{0.0, 0.4, 0.0, regioneDentro}, {0.0, -50.0, 0.0, regioneUscito}}), ElectronFate::missed);
  EXPECT_EQ(Classify({}), ElectronFate::missed);
}

TEST(Classify, EndingInsideIsAbsorbed) {
  // Stale code-1 entries after n must not move L.
  EXPECT_EQ(Classify({kEntry, {0.1, 0.2, 0.0, 1}, {0.2, 0.0, 0.1, 1}, {0.2, -0.1, 0.1, 1}}), ElectronFate::absorbed);
  // An electron stopped on a face is still absorbed: its last point is inside.
  EXPECT_EQ(Classify({kEntry, {0.1, 0.2, 0.0, 1}, {0.1, 0.5, 0.0, 1}}), ElectronFate::absorbed);
}

TEST(Classify, LeavingIsJudgedByTheFaceNearestTheLastInsidePoint) {
  struct Case {
    const char* what;
    Point last;  // the last point inside
    ElectronFate expected;
  };
  const Case cases[] = {
      {"top", {0.3, 0.5, -0.2, 1}, ElectronFate::backscattered},
      {"bottom", {0.3, -0.5, -0.2, 1}, ElectronFate::transmitted},
      {"+x", {1.0, 0.1, 0.5, 1}, ElectronFate::side},
      {"-x", {-1.0, 0.1, 0.5, 1}, ElectronFate::side},
      {"+z", {0.2, 0.1, 2.0, 1}, ElectronFate::side},
      {"-z", {0.2, 0.1, -2.0, 1}, ElectronFate::side},
      {"near top, not on it", {0.0, 0.45, 0.0, 1}, ElectronFate::backscattered},
      {"near bottom, not on it", {0.0, -0.45, 0.0, 1}, ElectronFate::transmitted},
      {"nearer +x than the top", {0.95, 0.4, 0.0, 1}, ElectronFate::side},
  };
  for (const Case& c : cases) {
    // After L: the straight flight outside, which the final pass turned into 5.
    std::vector<Point> pts{kEntry, {0.0, 0.3, 0.0, 1}, {0.1, 0.1, 0.0, 1}, c.last,
                           {c.last.x * 3, c.last.y * 3, c.last.z * 3, regioneUscito},
                           {c.last.x * 9, c.last.y * 9, c.last.z * 9, regioneUscito}};
    EXPECT_EQ(Classify(pts), c.expected) << c.what;
  }
}

TEST(Classify, TiesGoToTheEarlierFace) {
  // Order: yMax, yMin, xMax, xMin, zMax, zMin.
  struct Case {
    const char* what;
    double x, y, z;
    Face expected;
  };
  const Case cases[] = {
      {"yMax = xMax (edge)", 1.0, 0.5, 0.0, Face::yMax},
      {"yMax = xMin = zMax (corner)", -1.0, 0.5, 2.0, Face::yMax},
      {"yMax = yMin (mid-plane, far from the sides)", 0.0, 0.0, 0.0, Face::yMax},
      {"yMin = xMax", 1.0, -0.5, 0.0, Face::yMin},
      {"yMin = zMin", 0.0, -0.5, -2.0, Face::yMin},
      {"xMax = zMax", 1.0, 0.0, 2.0, Face::xMax},
      {"xMin = zMin", -1.0, 0.0, -2.0, Face::xMin},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestFace(c.x, c.y, c.z, kBox), c.expected) << c.what;

  // A cube-like box where z is the tightest axis: zMax before zMin.
  constexpr SampleBox flat{-1.0, 1.0, -1.0, 1.0, -0.25, 0.25};
  EXPECT_EQ(NearestFace(0.0, 0.0, 0.0, flat), Face::zMax);
  // An electron leaving through that tie counts as side, through a top tie as backscattered.
  std::vector<Point> pts{kEntry, {1.0, 0.5, 0.0, 1}, {5.0, 5.0, 0.0, regioneUscito}};
  SyntheticSlot slot(pts);
  EXPECT_EQ(ClassifyTrajectory(slot.View(), 2, kBox), ElectronFate::backscattered);
}

}  // namespace
