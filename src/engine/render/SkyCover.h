#pragma once
/// Which cells of the sky's screen grid the frame's flat opaque surfaces (ground, road) hide wholly, so that
/// the sky pass leaves them out: a software rasteriser pays for every pixel the sky's depth test turns away.
#include <array>
#include <vector>

#include "platform/Math.h"

class Mesh;

using FlatQuad = std::array<Vector3, 4>;

/// The rectangle a flat mesh fills, its corners in the winding of its triangles: when the mesh lies flat
/// across one of its own axes, its triangles all face one way and together cover the rectangle of its bounds
/// (a grid of ground). False for any other mesh.
bool FlatCover(const Mesh& m, FlatQuad& corners);

class SkyCover {
public:
  SkyCover() { occluders_.reserve(32); }
  void Clear() { occluders_.clear(); }
  /// An opaque rectangle of the frame in world space; `mirrored` when its pose turns its winding over
  /// (its front faces then wind clockwise on screen).
  void Add(const FlatQuad& world, bool mirrored) { occluders_.push_back({world, mirrored}); }

  /// The runs of cells some rectangle does not hide, in the sky grid's order (columns × rows from the
  /// bottom left): `first[i]`, `count[i]` in cells. Returns the number of runs.
  int VisibleRuns(const Matrix4& viewProj, int columns, int rows, int* first, int* count) const;

private:
  /// A convex polygon in normalised device coordinates, wound counter-clockwise.
  struct ScreenPolygon {
    std::array<Vector2, 8> points;
    int size = 0;
    bool Contains(Vector2 p) const;
  };
  /// The part of `world` in front of the camera and short of the far plane, on screen; false when none of it
  /// is seen or it shows its back (culled).
  static bool Project(const Matrix4& viewProj, const FlatQuad& world, bool mirrored, ScreenPolygon& out);

  struct Occluder {
    FlatQuad corners;
    bool mirrored;
  };
  std::vector<Occluder> occluders_;
};
