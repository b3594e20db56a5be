#pragma once
// The sample as its layers and its tilt show it.
class _Campione;
struct SampleLayers;
struct PointUm;

struct LayerShade {
  float r, g, b;
};
// The colours of a stack of `count` layers whose top one has the sample's
// colour: the top as it is, each lower layer the sample's colour mixed with
// a tint, chosen so that it stands apart from the layer above it.
void LayerShades(float r, float g, float b, int count, LayerShade* out);
// How far apart two neighbouring layers' colours are at least, on some channel.
constexpr float minLayerContrast = 0.2f;

// The box cut into its layers, each in its shade with the faces and shading
// of the homogeneous box, every interface outlined.
void DrawLayers(const _Campione& box, const SampleLayers& layers);

// Rotates what follows about z through the entry point so that a beam
// tilted by `tiltDeg` draws vertical: the sample appears tilted, as in a
// microscope. Nothing for a tilt of 0.
void ViewAsTilted(const PointUm& entry, double tiltDeg);
