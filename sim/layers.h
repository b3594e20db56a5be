#pragma once
// A sample cut by horizontal planes into layers, listed from the top face
// down. Every layer but the last has a thickness; the last one fills the box
// down to its bottom face. One layer is the homogeneous box.
#include <string>
#include "sample/composition.h"

class _Atomi;
class _Composti;
class _Campione;

constexpr int maxLayers = 16;

// What a step needs of the material it crosses: the values the sample record
// holds when that material fills the whole box.
struct LayerMaterial {
  double density = 0;        // g/cm^3
  double atomicWeight = 0;   // mean A, g/mol
  double atomicNumber = 0;   // mean Z
  double ionisationKev = 0;  // mean ionisation potential J
  double zPow067 = 0;        // Z^0.67 as the step computes it
};
LayerMaterial MaterialOf(const _Campione& sample);

// One layer as chosen: its material and, for all but the last, its thickness.
struct LayerSpec {
  MaterialChoice material;
  double thicknessNm = 0;
};

struct SampleLayers {
  int count = 1;
  MaterialChoice choice[maxLayers] = {};
  LayerMaterial material[maxLayers] = {};
  double thicknessNm[maxLayers] = {};  // of every layer but the last
  // interfaceY[k], k >= 1: y_k (um, drawing frame), the plane between layers
  // k - 1 and k; y_0 is the box's top face.
  double interfaceY[maxLayers] = {};

  bool Layered() const { return count > 1; }
  // Layer k holds y_k > y >= y_{k+1}: a point on an interface belongs to the
  // layer above, layer 0 holds everything at or above y_1, the last layer
  // everything below the last interface.
  int At(double y) const {
    int k = 0;
    while (k + 1 < count && y < interfaceY[k + 1]) ++k;
    return k;
  }
  // The same, starting from the layer `hint` (the last step's): most steps
  // start in the layer the last one did.
  int At(double y, int hint) const {
    const bool inHint = hint >= 0 && hint < count && (hint == 0 || y < interfaceY[hint]) &&
                        (hint + 1 == count || y >= interfaceY[hint + 1]);
    return inHint ? hint : At(y);
  }
  // Whether an interface lies on the segment from y0 to y1 as the face search
  // sees it on the y axis: in (y0, y1] rising, in [y1, y0) falling.
  bool Crosses(double y0, double y1) const {
    for (int k = 1; k < count; ++k) {
      const double p = interfaceY[k];
      if (y1 > y0 ? (y0 < p && p <= y1) : (y1 <= p && p < y0)) return true;
    }
    return false;
  }
  // Crosses, for a start y0 in the closed span of layer j, [y_{j+1}, y_j]:
  // only the nearest interface each way can be met first.
  bool CrossesFrom(int j, double y0, double y1) const {
    if (y1 > y0) {
      int i = j;
      if (i >= 1 && y0 >= interfaceY[i]) --i;  // on the layer's top: the next one up
      return i >= 1 && interfaceY[i] <= y1;
    }
    int i = j + 1;
    if (i < count && y0 <= interfaceY[i]) ++i;  // on the layer's bottom: the next one down
    return i < count && interfaceY[i] >= y1;
  }
};

// The one layer of a homogeneous box of the given sample.
SampleLayers SingleLayer(const _Campione& box, MaterialChoice choice = {});

// Stacks `count` layers in the box (already composed of the top layer's
// material, sizes and bounds computed): each lower layer composed from the
// tables on a copy of the box, the interfaces placed from the top face down
// (y_k = y_{k-1} - thickness_{k-1} / 1000). Empty when the stack fits,
// else the refusal (one line).
std::string StackLayers(SampleLayers& layers, const _Campione& box, const LayerSpec* specs, int count,
                        const _Atomi& atoms, const _Composti& compounds);
