#pragma once
// The sample as its layers and its tilt show it.
class _Campione;
struct PointUm;

struct LayerShade {
  float r, g, b;
};
#include "sim/layers.h"

// Each material of a stack has one tint wherever it sits: the element's
// atomic number or the compound's slot picks it among `tintCount`. Two
// materials of one stack never share a tint (up to twelve of them): taking
// the stack's materials by atomic number, then compound slot, one whose tint
// is taken takes the next free one round the circle. The order of the layers
// changes no tint. The start-up material is the element of `startUpZ` (the
// box's first element).
constexpr int tintCount = 12;
int MaterialTint(const MaterialChoice& m, const SampleLayers& layers, int startUpZ);
// The tint's name, Italian, marked for the catalog.
const char* TintName(int tint);
// The sample's colour mixed with the tint.
LayerShade TintedShade(float r, float g, float b, int tint);
// The shades of a stack's layers, top first, each its material's.
void LayerShades(float r, float g, float b, const SampleLayers& layers, int startUpZ, LayerShade* out);
// How far apart two tints' shades are at least, on some channel.
constexpr float minLayerContrast = 0.2f;

// The box cut into its layers, each in its shade with the faces and shading
// of the homogeneous box, every interface outlined.
void DrawLayers(const _Campione& box, const SampleLayers& layers);

// Rotates what follows about z through the entry point so that a beam
// tilted by `tiltDeg` draws vertical: the sample appears tilted, as in a
// microscope. Nothing for a tilt of 0.
void ViewAsTilted(const PointUm& entry, double tiltDeg);
