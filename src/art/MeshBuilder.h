#pragma once
/// Low-poly modelling from flat-shaded primitives. Every face gets its own vertices, so normals stay
/// crisp and each face carries one colour and one rectangle of the texture it may be painted with.
/// Faces are wound counter-clockwise as seen from outside in the game's left-handed world.
#include <array>
#include <vector>

#include "platform/Mesh.h"

namespace art {

/// A rectangle of texture coordinates (v counts up from the bottom row).
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

/// How a face is painted: its vertex colour and where it samples its texture.
struct Paint {
  Color color = Color::White();
  UvRect uv{};
  Paint() = default;
  Paint(Color c) : color(c) {}  // NOLINT: colours read naturally as paints
  Paint(Color c, UvRect r) : color(c), uv(r) {}
};

/// Paints of a box's six faces, in the order +x, −x, +y, −y, +z, −z.
using BoxPaint = std::array<Paint, 6>;
inline BoxPaint AllFaces(const Paint& p) { return {p, p, p, p, p, p}; }

class MeshBuilder {
public:
  explicit MeshBuilder(Mesh& mesh) : mesh_(mesh) {}

  /// Transform stack for the primitives that follow (positive scales only: a mirror would turn faces inside out).
  void Push() { stack_.push_back(m_); }
  void Pop();
  void Translate(Vector3 t);
  void Rotate(float degrees, Vector3 axis);
  void Scale(Vector3 s);

  /// A flat convex polygon whose normal faces away from `inside`.
  void Polygon(const Vector3* p, int n, const Paint& paint, Vector3 inside);
  /// A flat convex polygon whose normal points along `outward` as closely as its winding allows.
  void Facing(const Vector3* p, int n, const Paint& paint, Vector3 outward);
  /// The polygon seen from both sides (leaves, flags, sparks).
  void TwoSided(const Vector3* p, int n, const Paint& front, const Paint& back);

  /// A convex solid with a box's topology; corner i has x from bit 0, y from bit 1, z from bit 2.
  void Hull(const std::array<Vector3, 8>& c, const BoxPaint& faces);
  void Box(Vector3 center, Vector3 size, const BoxPaint& faces);
  void Box(Vector3 center, Vector3 size, const Paint& p) { Box(center, size, AllFaces(p)); }
  /// A box whose top face is smaller and may sit further back: cabins, bonnets, canopies.
  void Taper(Vector3 bottomCenter, Vector2 bottomXZ, Vector2 topXZ, float height, float topShiftZ,
             const BoxPaint& faces);
  /// A quad laid on a face, shrunk by `margin` towards its centre and lifted by `lift` along its normal.
  void Panel(std::array<Vector3, 4> q, float margin, float lift, const Paint& p, Vector3 outward);

  /// Prism around `axis` through `center`: `sides` flat faces, the caps painted separately.
  void Cylinder(Vector3 center, Vector3 axis, float radius, float length, int sides, const Paint& side,
                const Paint& caps);
  /// Cylinder whose radius changes from one end to the other (tapered trunks, lamp shades).
  void Frustum(Vector3 base, Vector3 axis, float r0, float r1, float length, int sides, const Paint& side,
               const Paint& caps);
  void Cone(Vector3 base, Vector3 axis, float radius, float height, int sides, const Paint& p);
  void Sphere(Vector3 center, float radius, int sides, int rings, const Paint& p);
  /// A flat star-shaped outline (seen from +z, points around the origin) extruded along z by `depth`,
  /// its front face raised into a low pyramid by `bulge`.
  void Extrude(const std::vector<Vector2>& outline, float depth, float bulge, const Paint& face,
               const Paint& side);

  Mesh& mesh() { return mesh_; }

private:
  void Emit(const Vector3* p, int n, const Paint& paint, bool flip);
  Vector3 Apply(Vector3 p) const { return Vector3(m_ * Vector4(p, 1.f)); }
  Matrix4 m_{1.f};
  std::vector<Matrix4> stack_;
  Mesh& mesh_;
};

/// Finishes a mesh: bounds computed.
void Finish(Mesh& m);

}  // namespace art
