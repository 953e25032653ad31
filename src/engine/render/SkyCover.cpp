/*
 * Finds the cells of the sky's screen grid that flat opaque rectangles cover completely. FlatCover
 * recognises a mesh that is such a rectangle; VisibleRuns takes the rectangles added in world
 * space, has Project clip each into a counter-clockwise screen polygon, and tests the cells'
 * corners against these. Doubt is settled toward drawing: a cell is left out only when a single
 * polygon holds all four corners, and a rectangle that Project rejects hides nothing.
 */
#include "engine/render/SkyCover.h"

#include <algorithm>
#include <cmath>

#include "platform/Mesh.h"

namespace {

// Rectangles on screen beyond this number are ignored, which costs some needless sky pixels but
// leaves no hole.
constexpr int kMaxOccluders = 32;
/// How far inside a rectangle's edges a cell must keep (device units: about a pixel of a large window),
/// so that rounding never leaves a sky pixel undrawn.
constexpr float kMargin = 2e-3f;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

/// The part of the convex polygon `in` where dot(plane, p) >= 0.
int ClipPolygon(const Vector4* in, int n, Vector4 plane, Vector4* out) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Vector4 a = in[i], b = in[(i + 1) % n];
    const float da = glm::dot(plane, a), db = glm::dot(plane, b);
    if (da >= 0) out[m++] = a;
    // The signs differ here, so da − db is not zero: da = 1 and db = −3 cut the edge a quarter of
    // the way along. A plane adds at most one corner to a convex polygon, so a quad cut by two
    // planes has at most 6, within the arrays of 8.
    if ((da >= 0) != (db >= 0)) out[m++] = a + (b - a) * (da / (da - db));
  }
  return m;
}

template <class Visit>
void ForEachTriangle(const Mesh& m, Visit visit) {
  if (m.indices.empty())
    for (size_t i = 0; i + 2 < m.vertices.size(); i += 3) visit(i, i + 1, i + 2);
  else
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) visit(m.indices[i], m.indices[i + 1], m.indices[i + 2]);
}

}  // namespace

bool FlatCover(const Mesh& m, FlatQuad& corners) {
  if (m.vertices.size() < 3) return false;
  Vector3 lo = m.vertices[0].position, hi = lo;
  for (const Vertex& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  const Vector3 extent = hi - lo;
  const float largest = std::max({extent.x, extent.y, extent.z});
  int flat = -1;
  for (int k = 0; k < 3; ++k)
    if (extent[k] <= largest * 1e-5f) flat = k;
  if (flat < 0 || !(largest > 0)) return false;
  // Taking the other two axes in cyclic order makes a positive area mean a triangle that faces up
  // the flat axis: for flat = 1 (y), a is z and b is x.
  const int a = (flat + 1) % 3, b = (flat + 2) % 3;
  const float rectArea = extent[a] * extent[b];
  if (!(rectArea > 0)) return false;
  // Twice the signed area of each triangle across the flat axis: one sign for all, and together the rectangle.
  double sum = 0;
  int sign = 0;
  bool oneWay = true;
  ForEachTriangle(m, [&](size_t i, size_t j, size_t k) {
    if (std::max({i, j, k}) >= m.vertices.size()) {
      oneWay = false;
      return;
    }
    const Vector3 p = m.vertices[i].position, q = m.vertices[j].position, r = m.vertices[k].position;
    const float area2 = Cross({q[a] - p[a], q[b] - p[b]}, {r[a] - p[a], r[b] - p[b]});
    // Slivers have no dependable direction and add next to nothing to the sum, so they have no
    // say.
    if (std::abs(area2) <= rectArea * 1e-9f) return;
    const int s = area2 > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    oneWay = oneWay && s == sign;
    sum += std::abs(double(area2)) * 0.5;
  });
  // A gap in the mesh leaves the sum short of the rectangle: 10 × 10 units may be off by 0.1 at
  // most.
  if (!oneWay || sign == 0 || std::abs(sum - double(rectArea)) > double(rectArea) * 1e-3) return false;
  const float level = (lo[flat] + hi[flat]) * 0.5f;
  const float u[4] = {lo[a], hi[a], hi[a], lo[a]}, v[4] = {lo[b], lo[b], hi[b], hi[b]};
  for (int i = 0; i < 4; ++i) {
    // u and v run counter-clockwise in the a-b plane; a mesh facing down the axis gets them in
    // reverse.
    Vector3& c = corners[size_t(sign > 0 ? i : 3 - i)];
    c[flat] = level;
    c[a] = u[i];
    c[b] = v[i];
  }
  return true;
}

bool SkyCover::ScreenPolygon::Contains(Vector2 p) const {
  for (int i = 0; i < size; ++i) {
    const Vector2 a = points[size_t(i)], edge = points[size_t((i + 1) % size)] - a;
    const float len = std::sqrt(glm::dot(edge, edge));
    // The cross product is the distance from the edge times its length, so the margin is scaled
    // instead of dividing. An edge of zero length, from repeated points, rejects nothing.
    if (Cross(edge, p - a) < kMargin * len) return false;
  }
  return size >= 3;
}

bool SkyCover::Project(const Matrix4& viewProj, const FlatQuad& world, bool mirrored, ScreenPolygon& out) {
  Vector4 clip[8], nearClipped[8];
  for (int i = 0; i < 4; ++i) clip[i] = viewProj * Vector4(world[size_t(i)], 1);
  // In front of the near plane (z ≥ −w) and short of the far one (z ≤ w): what the depth test keeps.
  int n = ClipPolygon(clip, 4, {0, 0, 1, 1}, nearClipped);
  n = ClipPolygon(nearClipped, n, {0, 0, -1, 1}, clip);
  if (n < 3) return false;
  float area2 = 0;
  for (int i = 0; i < n; ++i) {
    // A corner with w at zero cannot be divided onto the screen, so the whole rectangle is given
    // up.
    if (!(clip[i].w > 0)) return false;
    out.points[size_t(i)] = Vector2(clip[i]) / clip[i].w;
  }
  for (int i = 0; i < n; ++i) area2 += Cross(out.points[size_t(i)], out.points[size_t((i + 1) % n)]);
  // Front faces wind counter-clockwise on screen, clockwise when mirrored; a back face is culled.
  if (!std::isfinite(area2) || (mirrored ? -area2 : area2) <= 0) return false;
  // Contains expects counter-clockwise points, with the inside on the left of each edge.
  if (mirrored) std::reverse(out.points.begin(), out.points.begin() + n);
  out.size = n;
  return true;
}

int SkyCover::VisibleRuns(const Matrix4& viewProj, int columns, int rows, int* first, int* count) const {
  std::array<ScreenPolygon, kMaxOccluders> seen;
  int nSeen = 0;
  for (const Occluder& o : occluders_)
    if (nSeen < kMaxOccluders && Project(viewProj, o.corners, o.mirrored, seen[size_t(nSeen)])) ++nSeen;
  auto hidden = [&](int col, int row) {
    const Vector2 lo(float(col) / float(columns) * 2 - 1, float(row) / float(rows) * 2 - 1);
    const Vector2 hi(float(col + 1) / float(columns) * 2 - 1, float(row + 1) / float(rows) * 2 - 1);
    for (int i = 0; i < nSeen; ++i) {
      const ScreenPolygon& p = seen[size_t(i)];
      // The polygon is convex, so with its four corners inside, the whole cell is.
      if (p.Contains(lo) && p.Contains(hi) && p.Contains({lo.x, hi.y}) && p.Contains({hi.x, lo.y})) return true;
    }
    return false;
  };
  int runs = 0;
  for (int cell = 0; cell < columns * rows; ++cell) {
    if (hidden(cell % columns, cell / columns)) continue;
    // A cell that follows the last run lengthens it, even across a row's end: visible cells 0, 1,
    // 2 and 5 give the runs (0, 3) and (5, 1). `first` and `count` need room for columns × rows
    // entries at most.
    if (runs > 0 && first[runs - 1] + count[runs - 1] == cell) {
      ++count[runs - 1];
    } else {
      first[runs] = cell;
      count[runs] = 1;
      ++runs;
    }
  }
  return runs;
}
