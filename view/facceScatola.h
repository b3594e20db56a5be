#pragma once
// The box's faces as the sample drawing lays them out.

// One corner of a face: signs of the offsets from the centre, and its shade.
struct Spigolo {
  int sx, sy, sz;
  double ombra;
};

// Faces in drawing order; the first two (+z, +x) make the box closed.
inline constexpr Spigolo facce[6][4] = {
    {{+1, -1, +1, 0.15}, {+1, +1, +1, 0.45}, {-1, +1, +1, 0.30}, {-1, -1, +1, 0.0}},
    {{+1, -1, -1, 0.0}, {+1, +1, -1, 0.15}, {+1, +1, +1, 0.30}, {+1, -1, +1, 0.45}},
    {{-1, -1, +1, 0.0}, {-1, +1, +1, 0.15}, {-1, +1, -1, 0.30}, {-1, -1, -1, 0.45}},
    {{+1, +1, +1, 0.15}, {+1, +1, -1, 0.30}, {-1, +1, -1, 0.45}, {-1, +1, +1, 0.0}},
    {{+1, -1, -1, 0.30}, {+1, -1, +1, 0.15}, {-1, -1, +1, 0.45}, {-1, -1, -1, 0.0}},
    {{+1, -1, -1, 0.15}, {+1, +1, -1, 0.45}, {-1, +1, -1, 0.30}, {-1, -1, -1, 0.0}},
};
inline constexpr int facceChiuse = 2;
inline constexpr int facciaSopra = 3, facciaSotto = 4;
