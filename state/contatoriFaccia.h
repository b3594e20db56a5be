#pragma once
// The window's +x face counters (counterEnergia, counterElettroni), which the
// key report shows: kept by the same rule as the run's counters, step by
// step, in the window's own variables.
#include <cstdint>
#include "records/plusXFaceRecorder.h"

class ContatoriFacciaX {
public:
  ContatoriFacciaX(const Experiment& x, double& energia, uint32_t& elettroni)
      : xMax_(PlusXFaceUm(x.sample)), energia_(energia), elettroni_(elettroni) {}
  void BeginElectron(const ElectronStart&) {}
  void Step(const StepView& s) {
    if (!ReachesPlusXFace(s, xMax_)) return;
    energia_ += s.energyAfterKev;
    elettroni_ += 1;
  }
  void EndElectron(const ElectronEnd&) {}

private:
  double xMax_;
  double& energia_;
  uint32_t& elettroni_;
};
