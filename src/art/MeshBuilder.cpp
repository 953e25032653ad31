/*
 * Builds flat-shaded triangle meshes from simple solids and faces. Boxes and tapers become eight
 * corners for Hull, cylinders and cones become a Frustum, and every face ends in Emit, which maps
 * the picture, places the points and appends triangles. Polygon and Facing settle which side is
 * outside before that, in local coordinates, so callers need not care about winding. The transform
 * calls affect only what is added after them, and Finish comes once the geometry is complete.
 */
#include "art/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

namespace art {

namespace {

// Sums over all edges, so repeated corners or a slightly bent face still give a usable direction.
// The length is twice the area, not 1, and the sign follows the right-hand rule.
Vector3 NewellNormal(const Vector3* p, int n) {
  Vector3 nn(0);
  for (int i = 0; i < n; ++i) {
    const Vector3& a = p[i];
    const Vector3& b = p[(i + 1) % n];
    nn.x += (a.y - b.y) * (a.z + b.z);
    nn.y += (a.z - b.z) * (a.x + b.x);
    nn.z += (a.x - b.x) * (a.y + b.y);
  }
  return nn;
}

Vector3 Centroid(const Vector3* p, int n) {
  Vector3 c(0);
  for (int i = 0; i < n; ++i) c += p[i];
  return c / float(n);
}

// Two axes perpendicular to `axis`.
void Basis(Vector3 axis, Vector3& u, Vector3& w) {
  // The helper must not be nearly parallel to the axis, or the cross product would vanish. The
  // axis must have unit length for w to have it too.
  const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
  u = glm::normalize(glm::cross(helper, axis));
  w = glm::cross(axis, u);
}

}  // namespace

void MeshBuilder::Pop() {
  if (stack_.empty()) return;
  m_ = stack_.back();
  stack_.pop_back();
}
// Glm multiplies on the right, so the newest transform acts first on the points, within the space
// set up by earlier ones.
void MeshBuilder::Translate(Vector3 t) { m_ = glm::translate(m_, t); }
void MeshBuilder::Rotate(float degrees, Vector3 axis) { m_ = glm::rotate(m_, degrees * math::kDegToRad, math::Normalized(axis)); }
// A negative factor would mirror the shape and turn its faces inside out; abs rules that out.
void MeshBuilder::Scale(Vector3 s) { m_ = glm::scale(m_, glm::abs(s)); }

void MeshBuilder::Emit(const Vector3* p, int n, const Paint& paint, bool flip) {
  // 64 is the size of the arrays below; larger or degenerate faces are dropped silently.
  if (n < 3 || n > 64) return;
  // Texture coordinates come from the local plane of the face, oriented so that a picture reads the
  // right way round to someone looking at the face from outside.
  Vector3 ln = NewellNormal(p, n);
  if (flip) ln = -ln;
  // The largest component of the normal picks the plane to project on; ties go to y, then x.
  const Vector3 a = glm::abs(ln);
  std::array<Vector2, 64> st{};
  for (int i = 0; i < n; ++i) {
    const Vector3 q = p[i];
    // The world is left-handed (x right, y up, z ahead): looking at a +z face from outside, +x is on the left.
    if (a.y >= a.x && a.y >= a.z) st[i] = ln.y > 0 ? Vector2(q.x, q.z) : Vector2(q.x, -q.z);
    else if (a.x >= a.z) st[i] = ln.x > 0 ? Vector2(q.z, q.y) : Vector2(-q.z, q.y);
    else st[i] = ln.z > 0 ? Vector2(-q.x, q.y) : Vector2(q.x, q.y);
  }
  Vector2 lo = st[0], hi = st[0];
  for (int i = 1; i < n; ++i) {
    lo = glm::min(lo, st[i]);
    hi = glm::max(hi, st[i]);
  }
  // The picture is stretched over the face's bounding box; the floor avoids dividing by zero for a
  // face with no extent in one direction.
  const Vector2 span = glm::max(hi - lo, Vector2(1e-6f));
  std::array<Vertex, 64> v{};
  for (int i = 0; i < n; ++i) {
    // Walking the points backwards reverses the winding; the coordinates use the same k, so they
    // stay with their points.
    const int k = flip ? n - 1 - i : i;
    const Vector2 t = (st[k] - lo) / span;
    v[i].position = Apply(p[k]);
    v[i].uv = {paint.uv.u0 + (paint.uv.u1 - paint.uv.u0) * t.x, paint.uv.v0 + (paint.uv.v1 - paint.uv.v0) * t.y};
    v[i].color = paint.color;
  }
  // A fan from the first corner, so faces should be convex. Each triangle gets its own three
  // vertices to keep its normal flat: a quad gives 6 vertices and 6 indices.
  for (int i = 1; i + 1 < n; ++i) {
    // Taken from the placed positions, so the normal stays right under uneven scaling.
    const Vector3 e = glm::cross(v[i].position - v[0].position, v[i + 1].position - v[0].position);
    const float len = glm::length(e);
    if (len < 1e-9f) continue;  // collapsed corner of a wedge
    const Vector3 nrm = e / len;
    const uint32_t base = uint32_t(mesh_.vertices.size());
    for (int j : {0, i, i + 1}) {
      Vertex out = v[j];
      out.normal = nrm;
      mesh_.vertices.push_back(out);
    }
    // In the left-handed world a right-handed cross product points inwards for a face wound
    // counter-clockwise as seen from outside; hence the outward normal and the reversed order.
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 2, base + 1});
  }
}

// Reverses the face when its normal points toward `inside`, which must lie behind the face's
// plane.
void MeshBuilder::Polygon(const Vector3* p, int n, const Paint& paint, Vector3 inside) {
  const Vector3 nn = NewellNormal(p, n);
  Emit(p, n, paint, glm::dot(nn, Centroid(p, n) - inside) < 0);
}

void MeshBuilder::Facing(const Vector3* p, int n, const Paint& paint, Vector3 outward) {
  Emit(p, n, paint, glm::dot(NewellNormal(p, n), outward) < 0);
}

// The given winding decides the front. The back is emitted reversed, with its own mapping, so its
// picture is not mirrored.
void MeshBuilder::TwoSided(const Vector3* p, int n, const Paint& front, const Paint& back) {
  Emit(p, n, front, false);
  Emit(p, n, back, true);
}

void MeshBuilder::Hull(const std::array<Vector3, 8>& c, const BoxPaint& faces) {
  // Corner bits 1, 2 and 4 mean the +x, +y and +z side, so corner 5 is +x, -y, +z. The rows, and
  // thus `faces`, run +x, -x, +y, -y, +z, -z.
  static constexpr int kFaces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                       {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  const Vector3 inside = Centroid(c.data(), 8);
  for (int f = 0; f < 6; ++f) {
    const Vector3 q[4] = {c[kFaces[f][0]], c[kFaces[f][1]], c[kFaces[f][2]], c[kFaces[f][3]]};
    Polygon(q, 4, faces[f], inside);
  }
}

void MeshBuilder::Box(Vector3 center, Vector3 size, const BoxPaint& faces) {
  std::array<Vector3, 8> c;
  const Vector3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i)
    c[i] = center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  Hull(c, faces);
}

// `b` is the middle of the bottom face, and the y of each size runs along z. A top size of zero
// gives a ridge or point, whose collapsed triangles Emit leaves out.
void MeshBuilder::Taper(Vector3 b, Vector2 bottomXZ, Vector2 topXZ, float height, float topShiftZ,
                        const BoxPaint& faces) {
  std::array<Vector3, 8> c;
  for (int i = 0; i < 8; ++i) {
    const bool top = i & 2;
    const Vector2 s = (top ? topXZ : bottomXZ) * 0.5f;
    c[i] = b + Vector3((i & 1) ? s.x : -s.x, top ? height : 0.f, ((i & 4) ? s.y : -s.y) + (top ? topShiftZ : 0.f));
  }
  Hull(c, faces);
}

void MeshBuilder::Panel(std::array<Vector3, 4> q, float margin, float lift, const Paint& p, Vector3 outward) {
  const Vector3 c = Centroid(q.data(), 4);
  Vector3 n = math::Normalized(NewellNormal(q.data(), 4));
  if (glm::dot(n, outward) < 0) n = -n;
  for (Vector3& v : q) {
    const Vector3 d = c - v;
    const float len = glm::length(d);
    // Corners move toward the centre by margin, capped at 95% of the way: 0.2 from the centre with
    // margin 0.5 leaves 0.01, so the panel never turns inside out.
    if (len > 1e-6f) v += d * std::min(margin / len, 0.95f);
    // Raises the panel off the surface it decorates, so the two do not fight for the same depth.
    v += n * lift;
  }
  Facing(q.data(), 4, p, n);
}

void MeshBuilder::Frustum(Vector3 base, Vector3 axis, float r0, float r1, float length, int sides,
                          const Paint& side, const Paint& caps) {
  // The upper limit also keeps the caps within Emit's 64 points.
  sides = std::clamp(sides, 3, 48);
  axis = math::Normalized(axis);
  Vector3 u, w;
  Basis(axis, u, w);
  const Vector3 top = base + axis * length;
  const Vector3 inside = base + axis * (length * 0.5f);
  std::vector<Vector3> ring0(sides), ring1(sides);
  for (int i = 0; i < sides; ++i) {
    // The half step puts flats rather than edges on the axes: four sides have corners at 45, 135,
    // 225 and 315 degrees.
    const float t = 6.2831853f * (float(i) + 0.5f) / float(sides);
    const Vector3 d = u * std::cos(t) + w * std::sin(t);
    ring0[i] = base + d * r0;
    ring1[i] = top + d * r1;
  }
  for (int i = 0; i < sides; ++i) {
    const int j = (i + 1) % sides;
    const Vector3 q[4] = {ring0[i], ring0[j], ring1[j], ring1[i]};
    Polygon(q, 4, side, inside);
  }
  // An end of almost no radius is a point and needs no cap.
  if (r0 > 1e-4f) Facing(ring0.data(), sides, caps, -axis);
  if (r1 > 1e-4f) Facing(ring1.data(), sides, caps, axis);
}

void MeshBuilder::Cylinder(Vector3 center, Vector3 axis, float radius, float length, int sides,
                           const Paint& side, const Paint& caps) {
  axis = math::Normalized(axis);
  Frustum(center - axis * (length * 0.5f), axis, radius, radius, length, sides, side, caps);
}

void MeshBuilder::Cone(Vector3 base, Vector3 axis, float radius, float height, int sides, const Paint& p) {
  Frustum(base, axis, radius, 0.f, height, sides, p, p);
}

void MeshBuilder::Sphere(Vector3 center, float radius, int sides, int rings, const Paint& p) {
  sides = std::clamp(sides, 3, 48);
  rings = std::clamp(rings, 2, 32);
  auto at = [&](int ring, int i) {
    const float phi = 3.14159265f * float(ring) / float(rings);
    const float t = 6.2831853f * float(i) / float(sides);
    return center + radius * Vector3(std::sin(phi) * std::cos(t), std::cos(phi), std::sin(phi) * std::sin(t));
  };
  for (int r = 0; r < rings; ++r)
    for (int i = 0; i < sides; ++i) {
      const Vector3 q[4] = {at(r, i), at(r, i + 1), at(r + 1, i + 1), at(r + 1, i)};
      // At the last ring q[2] and q[3] coincide instead, so the first three points suffice.
      if (r == 0) Polygon(q + 1, 3, p, center);  // the pole row: q[0] and q[1] coincide
      else if (r == rings - 1) Polygon(q, 3, p, center);
      else Polygon(q, 4, p, center);
    }
}

// Each outline edge adds a front triangle, a back triangle and a side wall. The fans start on the
// z axis, so the outline must surround the origin and be visible from it; bulge raises only the
// front centre.
void MeshBuilder::Extrude(const std::vector<Vector2>& outline, float depth, float bulge, const Paint& face,
                          const Paint& side) {
  const int n = int(outline.size());
  if (n < 3) return;
  const float zf = depth * 0.5f, zb = -depth * 0.5f;
  const Vector3 apex(0, 0, zf + bulge), back(0, 0, zb);
  for (int i = 0; i < n; ++i) {
    const Vector2 a = outline[i], b = outline[(i + 1) % n];
    const Vector3 f[3] = {apex, {a, zf}, {b, zf}};
    Facing(f, 3, face, {0, 0, 1});
    const Vector3 k[3] = {back, {b, zb}, {a, zb}};
    Facing(k, 3, face, {0, 0, -1});
    const Vector3 s[4] = {{a, zb}, {b, zb}, {b, zf}, {a, zf}};
    Polygon(s, 4, side, {0, 0, 0});
  }
}

void Finish(Mesh& m) { m.ComputeBounds(); }

}  // namespace art
