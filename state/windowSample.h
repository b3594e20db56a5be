#pragma once
// The window's sample beyond what the selection lists set: its layers, top
// first (one layer is the homogeneous box of sample1, the default), and its
// tilt. The window's experiment is built from them (BindWindowExperiment).
#include <string>
#include "sim/layers.h"

class _Campione;

struct WindowSample {
  int layerCount = 1;
  LayerSpec layers[maxLayers] = {};  // layers[0].material is sample1's
  double tiltDeg = 0;
};

// The largest tilt the window offers, degrees.
constexpr double maxWindowTiltDeg = 89.0;

// sample1 as the stack `specs` (top first): composed of the top layer's
// material, the counters reset as a material change resets them. "" or the
// refusal (one line), sample and layers left as they were.
std::string ApplyLayers(const LayerSpec* specs, int count);

// The sample tilted by `tiltDeg` (0 <= tilt < maxTiltDeg): the beam's source
// moves, the ring and the counters start again. "" or the refusal.
std::string ApplyTilt(double tiltDeg);

// One layer of the material just chosen from the lists.
void KeepOneLayer(MaterialChoice material);

// The window's layers stacked in `box` (composed of the top layer's
// material, bounds computed): "" or StackLayers' refusal.
std::string StackWindowLayers(SampleLayers& out, const _Campione& box);

// The beam record's source moved for the window's tilt (after the ray was
// defined): the ray drawn in the air is the one the electrons follow.
void TiltWindowBeam();

// A tilt the window accepts: "" or the refusal.
std::string TiltRefusal(double tiltDeg);
