#pragma once
// What every distribution recorder shares: its bins, made from the run's
// spans, and its forms in the part file and the distributions file.
#include <string>
#include "records/distributionParts.h"
#include "records/recorderContext.h"
#include "sim/experiment.h"
#include "sim/istogrammi.h"

// One value per electron, counted in bins.
class HistogramRecorder {
public:
  using Json = DistributionJson;
  const Histogram& Values() const { return h_; }

  void Add(const HistogramRecorder& o) { h_.Merge(o.h_); }
  void WriteDistributions(Json& file) const;
  void WritePart(Json& part, const OutputContext&) const { part["histograms"][key_] = HistogramPart(h_); }
  void ReadPart(const Field& part, const OutputContext&) { h_ = HistogramFrom(part["histograms"][key_], h_); }

protected:
  // `unit` as the distributions file states it; `saysOutside`: the file
  // counts the values outside the bins too.
  HistogramRecorder(const char* key, const char* unit, bool saysOutside, Histogram bins)
      : h_(std::move(bins)), key_(key), unit_(unit), saysOutside_(saysOutside) {}
  void CheckCount(uint64_t count) const { CheckHistogramCount(h_, count, std::string("part.histograms.") + key_); }

  Histogram h_;

private:
  const char* key_;
  const char* unit_;
  bool saysOutside_;
};

// Where a step's loss is charged: the middle of the part of it inside the
// box (the whole step, for one that stays inside); depths from the top face.
class DepositSites {
public:
  explicit DepositSites(const _Campione& box)
      : yTop_(box.yMax), lo_{box.xMin, box.yMin, box.zMin}, hi_{box.xMax, box.yMax, box.zMax} {}
  struct Site {
    double depthNm, xNm;
  };
  Site Of(const StepView& s) const;
  Site At(double x, double y) const { return {DepthBelowNm(yTop_, y), x * 1000.0}; }

private:
  double yTop_;
  double lo_[3], hi_[3];
};

// Energy per cell, summed over the steps of every electron and the
// remainders of those that stopped.
class MapRecorder {
public:
  using Json = DistributionJson;
  const EnergyMap& Map() const { return m_; }

  void Step(const StepView& s) {
    if (!s.startedInside) return;  // a straight flight outside loses nothing
    const DepositSites::Site p = sites_.Of(s);
    m_.Add(p.depthNm, p.xNm, s.energyBeforeKev - s.energyAfterKev);
  }
  // An electron that stopped gives what it has left where it stopped; one
  // still going at the step limit keeps it.
  void EndElectron(const ElectronEnd& e) {
    if (e.fate != ElectronFate::absorbed || !(e.report.energiaFinale < energiaMinima)) return;
    const DepositSites::Site p = sites_.At(e.report.xDentro, e.report.yDentro);
    m_.Add(p.depthNm, p.xNm, e.report.energiaFinale);
  }
  void Add(const MapRecorder& o) { m_.Merge(o.m_); }
  void WritePart(Json& part, const OutputContext&) const { part["histograms"][key_] = MapPart(m_); }
  void ReadPart(const Field& part, const OutputContext&) { m_ = MapFrom(part["histograms"][key_], m_); }
  void CheckPart(const PartBounds& b) const {
    CheckMapEnergy(m_, b.electrons, b.energyKev, std::string("part.histograms.") + key_);
  }

protected:
  MapRecorder(const char* key, const Experiment& x, EnergyMap cells)
      : m_(std::move(cells)), sites_(x.sample), key_(key) {}
  EnergyMap m_;

private:
  DepositSites sites_;
  const char* key_;
};
