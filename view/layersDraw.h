#pragma once
// The sample as its layers and its tilt show it.
class _Campione;
struct SampleLayers;
struct PointUm;

struct LayerShade {
  float r, g, b;
};
// Layer k's colour in a stack whose top layer has the sample's colour: the
// top as it is, each lower layer mixed with a tint of its own.
LayerShade ShadeOfLayer(float r, float g, float b, int layer);

// The box cut into its layers, each in its shade with the faces and shading
// of the homogeneous box, every interface outlined.
void DrawLayers(const _Campione& box, const SampleLayers& layers);

// Rotates what follows about z through the entry point so that a beam
// tilted by `tiltDeg` draws vertical: the sample appears tilted, as in a
// microscope. Nothing for a tilt of 0.
void ViewAsTilted(const PointUm& entry, double tiltDeg);
