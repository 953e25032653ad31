/*
 * Builds simple meshes, two tiling textures and a sky material in code, and offers them to the
 * asset registry by kind and name. Each builder returns a new object that the caller owns; the
 * mesh builders fill in vertices and indices first and compute the bounds last, from the finished
 * shape. All meshes share one winding: the cross product of a triangle's first two edges points
 * against its vertex normal. A new shape has to keep to this, or its faces turn the opposite way
 * from the rest.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <memory>

#include "platform/Assets.h"
#include "platform/Mesh.h"
#include "platform/Rendering.h"
#include "platform/Texture.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends one rectangle to the mesh; u and v are full edge vectors, not directions. Indices are
// offset by the vertices already there, so calls can be chained: the cube's second face starts at
// base 4. The four corners are never shared with another call, which keeps normals and texture
// coordinates separate per face. Parallel or zero edges would leave no normal to normalise.
void Quad(Mesh& m, Vector3 origin, Vector3 u, Vector3 v, Vector2 uv0, Vector2 uv1) {
  const Vector3 n = math::Normalized(glm::cross(v, u));  // toward a viewer who sees u to the right and v up
  const uint32_t base = uint32_t(m.vertices.size());
  m.vertices.push_back({origin, n, {uv0.x, uv0.y}});
  m.vertices.push_back({origin + u, n, {uv1.x, uv0.y}});
  m.vertices.push_back({origin + u + v, n, {uv1.x, uv1.y}});
  m.vertices.push_back({origin + v, n, {uv0.x, uv1.y}});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Side 1, centred on the origin. It takes 24 vertices rather than 8, because the three faces
// meeting at a corner each need their own normal there.
std::unique_ptr<Mesh> Cube() {
  auto m = std::make_unique<Mesh>();
  const float h = 0.5f;
  // Each face seen from outside: origin at its lower-left corner, u to the right, v up.
  Quad(*m, {-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0}, {1, 1});   // front (−z)
  Quad(*m, {h, -h, h}, {-1, 0, 0}, {0, 1, 0}, {0, 0}, {1, 1});    // back (+z)
  Quad(*m, {-h, -h, h}, {0, 0, -1}, {0, 1, 0}, {0, 0}, {1, 1});   // left (−x)
  Quad(*m, {h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {0, 0}, {1, 1});    // right (+x)
  Quad(*m, {-h, h, -h}, {1, 0, 0}, {0, 0, 1}, {0, 0}, {1, 1});    // top (+y)
  Quad(*m, {-h, -h, h}, {1, 0, 0}, {0, 0, -1}, {0, 0}, {1, 1});   // bottom (−y)
  m->ComputeBounds();
  return m;
}

/// 10 × 10 units in the x-z plane facing up, in 10 × 10 cells (point lights need the vertices).
std::unique_ptr<Mesh> Plane() {
  auto m = std::make_unique<Mesh>();
  // This is the cell count and also the width, since cells are one unit wide. The 5.f offsets
  // below are half of it, so changing n alone would resize the plane and push it off centre.
  const int n = 10;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      m->vertices.push_back({{x - 5.f, 0, z - 5.f}, {0, 1, 0}, {float(x) / n, float(z) / n}});
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // Each row holds n + 1 = 11 vertices. The cell at x = 3, z = 2 gets a = 25, b = 26, c = 36
      // and d = 37.
      const uint32_t a = uint32_t(z * (n + 1) + x), b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
      for (uint32_t i : {a, d, c, a, b, d}) m->indices.push_back(i);
    }
  m->ComputeBounds();
  return m;
}

/// 1 × 1 in the x-y plane facing −z (toward a camera behind it).
std::unique_ptr<Mesh> QuadMesh() {
  auto m = std::make_unique<Mesh>();
  Quad(*m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0}, {1, 1});
  m->ComputeBounds();
  return m;
}

// Radius 0.5, from rings of latitude. Each ring repeats its first point at the end, so the texture
// can run from 0 to 1 without wrapping back across the last segment; that makes 21 vertices for 20
// segments.
std::unique_ptr<Mesh> Sphere() {
  auto m = std::make_unique<Mesh>();
  const int rings = 12, segments = 20;
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * float(r) / rings;  // from the top
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * kPi * float(s) / segments;
      const Vector3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
      m->vertices.push_back({n * 0.5f, n, {float(s) / segments, 1 - float(r) / rings}});
    }
  }
  // At the poles a whole ring falls on one point, so one triangle of each cell there has no area
  // and draws nothing.
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = uint32_t(r * (segments + 1) + s), b = a + 1, c = a + uint32_t(segments + 1), d = c + 1;
      for (uint32_t i : {a, b, d, a, d, c}) m->indices.push_back(i);
    }
  m->ComputeBounds();
  return m;
}

/// Radius 0.5, height 2, along y.
std::unique_ptr<Mesh> Cylinder() {
  auto m = std::make_unique<Mesh>();
  const int segments = 20;
  for (int s = 0; s <= segments; ++s) {
    const float t = 2 * kPi * float(s) / segments;
    const Vector3 n(std::sin(t), 0, std::cos(t));
    m->vertices.push_back({n * 0.5f + Vector3(0, -1, 0), n, {float(s) / segments, 0}});
    m->vertices.push_back({n * 0.5f + Vector3(0, 1, 0), n, {float(s) / segments, 1}});
  }
  for (int s = 0; s < segments; ++s) {
    // Side vertices come in pairs, bottom then top, so segment 3 uses 6 and 7 with the next pair,
    // 8 and 9.
    const uint32_t a = uint32_t(s * 2), b = a + 1, c = a + 2, d = a + 3;
    for (uint32_t i : {a, b, d, a, d, c}) m->indices.push_back(i);
  }
  // The caps get their own rim vertices, because their normals point along y while those of the
  // side point outward.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap ? 1.f : -1.f;
    const Vector3 n(0, y, 0);
    const uint32_t center = uint32_t(m->vertices.size());
    m->vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
      const float t = 2 * kPi * float(s) / segments;
      m->vertices.push_back({{std::sin(t) * 0.5f, y, std::cos(t) * 0.5f}, n, {0.5f + std::sin(t) * 0.5f, 0.5f + std::cos(t) * 0.5f}});
    }
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = center + 1 + uint32_t(s), b = a + 1;
      // The rim runs the same way round for both caps, so the top one swaps a and b to keep its
      // winding matched to its normal.
      if (cap) {
        for (uint32_t i : {center, b, a}) m->indices.push_back(i);
      } else {
        for (uint32_t i : {center, a, b}) m->indices.push_back(i);
      }
    }
  }
  m->ComputeBounds();
  return m;
}

std::unique_ptr<Texture> Checker() {
  auto t = std::make_unique<Texture>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Squares of 8 pixels, 8 to a side; the even number lets the pattern continue unbroken where
      // the texture repeats.
      const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
      t->SetPixel(x, y, dark ? Color(0.55f, 0.55f, 0.58f) : Color(0.85f, 0.85f, 0.88f));
    }
  t->repeat = true;
  t->Apply();
  return t;
}

/// A normal map of round studs, for trying bump-mapped materials.
std::unique_ptr<Texture> Studs() {
  auto t = std::make_unique<Texture>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Offset from the centre of a 16-pixel tile, which lies between pixels 7 and 8. Dividing by
      // 36 makes r2 reach 1 at a radius of 6 pixels; beyond that the normal stays flat.
      const float dx = float(x % 16) - 7.5f, dy = float(y % 16) - 7.5f;
      const float r2 = (dx * dx + dy * dy) / 36.f;
      Vector3 n(0, 0, 1);
      // The added 0.3 keeps the rim from tilting fully sideways. Pixel (12, 7) has dx = 4.5 and dy
      // = -0.5, giving a normal of about (0.62, -0.07, 0.79), stored as (0.81, 0.47, 0.89).
      if (r2 < 1) n = math::Normalized(Vector3(dx / 6.f, dy / 6.f, std::sqrt(1 - r2) + 0.3f));
      t->SetPixel(x, y, Color(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f));
    }
  t->repeat = true;
  t->Apply();
  return t;
}

// Sets colours only and assigns no texture.
std::unique_ptr<Material> DefaultSky() {
  auto m = std::make_unique<Material>();
  m->shader = "Sky";
  m->color = Color(0.24f, 0.47f, 0.85f);
  m->SetColor("_HorizonColor", Color(0.78f, 0.86f, 0.92f));
  m->SetColor("_GroundColor", Color(0.42f, 0.40f, 0.37f));
  return m;
}

}  // namespace

// Registers builder functions rather than finished assets. The kind and name strings are the
// lookup keys, so renaming one breaks whatever asks for it.
void DeclarePrimitives() {
  Assets& a = Assets::Get();
  a.Declare("Mesh", "Cube", [] { return Cube(); });
  a.Declare("Mesh", "Plane", [] { return Plane(); });
  a.Declare("Mesh", "Quad", [] { return QuadMesh(); });
  a.Declare("Mesh", "Sphere", [] { return Sphere(); });
  a.Declare("Mesh", "Cylinder", [] { return Cylinder(); });
  a.Declare("Texture", "Default-Checker", [] { return Checker(); });
  a.Declare("Texture", "Default-Studs", [] { return Studs(); });
  a.Declare("Material", "Default-Skybox", [] { return DefaultSky(); });
}
