// The sky pass leaves out the cells of its grid that flat opaque surfaces hide: which meshes count as such a
// surface, and which cells a ground plane hides from a camera above it, below it, or through a mirror.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/SkyCover.h"
#include "platform/Mesh.h"

namespace {

constexpr int kColumns = 4, kRows = 24;

/// A grid on y = 0 over [x0, x1] × [z0, z1] of `nx` × `nz` cells, two triangles a cell wound one way.
Mesh Grid(float x0, float x1, float z0, float z1, int nx, int nz) {
  Mesh m;
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) {
      Vertex v;
      v.position = {x0 + (x1 - x0) * float(i) / float(nx), 0, z0 + (z1 - z0) * float(j) / float(nz)};
      m.vertices.push_back(v);
    }
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      const uint32_t a = uint32_t(j * (nx + 1) + i), b = a + 1, c = a + uint32_t(nx + 1), d = c + 1;
      m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
    }
  return m;
}

/// Twice the signed area of a triangle or quad seen down the y axis (x across, z up the page).
float AreaAcrossY(const Vector3* p, int n) {
  float a = 0;
  for (int i = 0; i < n; ++i) {
    const Vector3 u = p[i], v = p[(i + 1) % n];
    a += u.z * v.x - u.x * v.z;
  }
  return a;
}

struct Runs {
  int n = 0;
  int first[kColumns * kRows], count[kColumns * kRows];
  bool Shows(int cell) const {
    for (int i = 0; i < n; ++i)
      if (cell >= first[i] && cell < first[i] + count[i]) return true;
    return false;
  }
  int Visible() const {
    int cells = 0;
    for (int i = 0; i < n; ++i) cells += count[i];
    return cells;
  }
};

Runs Visible(const SkyCover& cover, Vector3 eye, Vector3 toward) {
  const Matrix4 viewProj = glm::perspective(glm::radians(60.f), 0.75f, 0.1f, 1000.f) *
                           glm::lookAt(eye, eye + toward, Vector3(0, 1, 0));
  Runs r;
  r.n = cover.VisibleRuns(viewProj, kColumns, kRows, r.first, r.count);
  return r;
}

}  // namespace

TEST(SkyCoverTest, OnlyAFlatMeshFillingItsRectangleOneWayIsACover) {
  FlatQuad corners;
  Mesh grid = Grid(-3, 5, -40, 40, 6, 16);
  ASSERT_TRUE(FlatCover(grid, corners));
  // The rectangle of the bounds, wound like the triangles.
  for (const Vector3& c : corners) {
    EXPECT_TRUE(c.x == -3 || c.x == 5) << c.x;
    EXPECT_TRUE(c.z == -40 || c.z == 40) << c.z;
    EXPECT_EQ(c.y, 0);
  }
  const Vector3 first[3] = {grid.vertices[grid.indices[0]].position, grid.vertices[grid.indices[1]].position,
                            grid.vertices[grid.indices[2]].position};
  EXPECT_GT(AreaAcrossY(first, 3) * AreaAcrossY(corners.data(), 4), 0) << "the rectangle winds as its triangles";

  Mesh holed = grid;
  holed.indices.erase(holed.indices.begin() + 30, holed.indices.begin() + 36);  // one cell left out
  Mesh turned = grid;
  std::swap(turned.indices[31], turned.indices[32]);  // one triangle facing the other way
  Mesh raised = grid;
  raised.vertices[5].position.y = 0.5f;  // no longer flat
  Mesh loose = grid;
  loose.indices.clear();  // unindexed triangles in the same order
  for (uint32_t i : grid.indices) loose.vertices.push_back(grid.vertices[i]);
  loose.vertices.erase(loose.vertices.begin(), loose.vertices.begin() + long(grid.vertices.size()));
  EXPECT_FALSE(FlatCover(holed, corners));
  EXPECT_FALSE(FlatCover(turned, corners));
  EXPECT_FALSE(FlatCover(raised, corners));
  EXPECT_TRUE(FlatCover(loose, corners));
  EXPECT_FALSE(FlatCover(Mesh(), corners));
}

TEST(SkyCoverTest, AGroundPlaneHidesTheCellsBelowTheHorizonFromAboveOnly) {
  // Square ground on y = 0 around the camera: wound counter-clockwise on screen seen from above (near left,
  // near right, far right, far left, the camera looking down −z), the other way round from below.
  auto ground = [](float half) {
    return FlatQuad{Vector3(-half, 0, half), Vector3(half, 0, half), Vector3(half, 0, -half), Vector3(-half, 0, -half)};
  };
  FlatQuad up = ground(2000), down = up;
  std::reverse(down.begin(), down.end());
  const Vector3 ahead(0, 0, -1);
  SkyCover cover;
  Runs none = Visible(cover, {0, 2, 0}, ahead);
  ASSERT_EQ(none.n, 1);
  EXPECT_EQ(none.Visible(), kColumns * kRows) << "no surface: every cell";

  cover.Add(up, false);
  // Looking level from 2 m up: the horizon across the middle, the far plane just under it. The lower rows
  // are hidden; the row under the horizon reaches past the far plane and still draws.
  Runs level = Visible(cover, {0, 2, 0}, ahead);
  ASSERT_EQ(level.n, 1);
  EXPECT_EQ(level.first[0], kColumns * (kRows / 2 - 1));
  EXPECT_EQ(level.Visible(), kColumns * (kRows / 2 + 1));
  // From below, the ground shows its back: culled, it hides nothing.
  EXPECT_EQ(Visible(cover, {0, -2, 0}, ahead).Visible(), kColumns * kRows);
  // The other winding faces down, unless a mirroring pose turns it over.
  cover.Clear();
  cover.Add(down, false);
  EXPECT_EQ(Visible(cover, {0, 2, 0}, ahead).Visible(), kColumns * kRows);
  cover.Add(down, true);
  EXPECT_EQ(Visible(cover, {0, 2, 0}, ahead).Visible(), level.Visible());

  // A strip 2 m wide and 50 m ahead hides only the middle cells of the lowest rows, whose corners it holds.
  cover.Clear();
  cover.Add({Vector3(-1, 0, 50), Vector3(1, 0, 50), Vector3(1, 0, -50), Vector3(-1, 0, -50)}, false);
  Runs narrow = Visible(cover, {0, 2, 0}, ahead);
  for (int cell : {1, 2, 5, 6}) EXPECT_FALSE(narrow.Shows(cell)) << cell;
  for (int cell : {0, 3, 4, 7}) EXPECT_TRUE(narrow.Shows(cell)) << cell;
  for (int cell = 3 * kColumns; cell < kColumns * kRows; ++cell) EXPECT_TRUE(narrow.Shows(cell)) << cell;
  // Past the far plane it hides nothing.
  cover.Clear();
  cover.Add({Vector3(-1e4f, 0, -1200), Vector3(1e4f, 0, -1200), Vector3(1e4f, 0, -1e4f), Vector3(-1e4f, 0, -1e4f)}, false);
  EXPECT_EQ(Visible(cover, {0, 2, 0}, ahead).Visible(), kColumns * kRows);
}
