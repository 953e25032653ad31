/*
 * Keeps GL copies of textures and meshes and refreshes them when their source changes. A source
 * stores a 1-based slot number in gpuHandle; TextureName and MeshSlot accept it if the slot's
 * owner is still that source, and otherwise take a free slot. A differing revision leads to a new
 * upload, and lastFrame records use. BeginFrame advances the frame counter and from time to time
 * lets Evict drop entries long unused, whose slots are then reused. Init must run with a GL
 * context before names are requested.
 */
#include "engine/render/GpuCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "engine/render/TextureUpload.h"
#include "platform/Mesh.h"
#include "platform/Texture.h"

namespace {

constexpr uint64_t kEvictAfterFrames = 600;
// Checking at intervals means an unused entry goes between 601 and 720 frames after its last use.
constexpr uint64_t kEvictEvery = 120;


/// Per-vertex tangents (along the texture's u) with the handedness of v in w, for normal maps.
std::vector<Vector4> ComputeTangents(const Mesh& m) {
  // Expects indices within the vertex list; UploadMesh checks them before calling. A vertex shared
  // by several triangles sums their directions, which smooths the tangents across them.
  const size_t n = m.vertices.size();
  std::vector<Vector3> tan(n, Vector3(0)), bit(n, Vector3(0));
  auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
    const Vertex &va = m.vertices[a], &vb = m.vertices[b], &vc = m.vertices[c];
    const Vector3 e1 = vb.position - va.position, e2 = vc.position - va.position;
    const Vector2 d1 = vb.uv - va.uv, d2 = vc.uv - va.uv;
    // Twice the signed area of the triangle in uv space. Near zero the uv gives no direction, so
    // the triangle adds nothing.
    const float det = d1.x * d2.y - d2.x * d1.y;
    if (std::abs(det) < 1e-12f) return;
    const float r = 1.f / det;
    // Solves e1 = d1.x·t + d1.y·bt and e2 = d2.x·t + d2.y·bt. With edges along x and y and uv
    // steps (1, 0) and (0, 1), t is the x axis and bt the y axis.
    const Vector3 t = (e1 * d2.y - e2 * d1.y) * r, bt = (e2 * d1.x - e1 * d2.x) * r;
    for (uint32_t i : {a, b, c}) {
      tan[i] += t;
      bit[i] += bt;
    }
  };
  if (m.indices.empty())
    for (size_t i = 0; i + 2 < n; i += 3) tri(uint32_t(i), uint32_t(i + 1), uint32_t(i + 2));
  else
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) tri(m.indices[i], m.indices[i + 1], m.indices[i + 2]);
  std::vector<Vector4> out(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector3 nn = math::Normalized(m.vertices[i].normal);
    // Removes the part along the normal, so the tangent lies in the surface even where the
    // triangles' sum does not.
    Vector3 t = tan[i] - nn * glm::dot(nn, tan[i]);
    if (glm::dot(t, t) < 1e-12f) {  // no usable uv: any direction across the normal
      // The helper axis must not be parallel to the normal, or the cross product would vanish: a
      // normal of (0, 1, 0) takes the x axis and yields (0, 0, -1).
      t = glm::cross(nn, std::abs(nn.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
    }
    t = math::Normalized(t);
    // Mirrored uv makes the summed bitangent point against cross(normal, tangent); w = -1 records
    // that.
    const float w = glm::dot(glm::cross(nn, t), bit[i]) < 0 ? -1.f : 1.f;
    out[i] = Vector4(t, w);
  }
  return out;
}

/// The first free slot of `entries` (1-based), a new one when all are taken.
template <class Entry>
size_t FreeSlot(std::vector<Entry>& entries) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].owner) return i + 1;
  // Growth may move the entries, so a reference into the list has to be taken after this call.
  // Slots count from 1 because a handle of 0 stands for none.
  entries.emplace_back();
  return entries.size();
}

}  // namespace

// A unit square centred on the origin, facing -z, with uv from (0, 0) at its lower left corner.
GpuCache::GpuCache() {
  auto* quad = new Mesh;
  const Vector3 n(0, 0, -1);
  quad->vertices = {{{-0.5f, -0.5f, 0}, n, {0, 0}}, {{0.5f, -0.5f, 0}, n, {1, 0}},
                    {{0.5f, 0.5f, 0}, n, {1, 1}},   {{-0.5f, 0.5f, 0}, n, {0, 1}}};
  // Wound counter-clockwise as seen from -z, in agreement with the normal, so back-face culling
  // keeps the side that faces -z.
  quad->indices = {0, 2, 1, 0, 3, 2};
  quad->ComputeBounds();
  quad_ = quad;
}

// Deletes GL objects, so the context must still be current here.
GpuCache::~GpuCache() {
  for (TextureEntry& t : textures_)
    if (t.name) glDeleteTextures(1, &t.name);
  for (MeshBuffers& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    if (m.tangents) glDeleteBuffers(1, &m.tangents);
  }
  const GLuint own[] = {white_, flatNormal_, softDot_, streak_, flake_};
  for (GLuint t : own)
    if (t) glDeleteTextures(1, &t);
  for (GLuint s : {samplerRepeat_, samplerClamp_, normalRepeat_, normalClamp_})
    if (s) glDeleteSamplers(1, &s);
  delete quad_;
}

void GpuCache::Init() {
  MakeBuiltInTextures();
  for (GLuint* s : {&samplerRepeat_, &samplerClamp_, &normalRepeat_, &normalClamp_}) glGenSamplers(1, s);
  for (GLuint s : {samplerRepeat_, samplerClamp_, normalRepeat_, normalClamp_}) {
    const bool normals = s == normalRepeat_ || s == normalClamp_;
    // Normal maps read the single nearest texel, while colour textures blend between texels within
    // one level.
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, normals ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, normals ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = s == samplerRepeat_ || s == normalRepeat_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
  }
}

void GpuCache::MakeBuiltInTextures() {
  // Tiny and drawn near their own size: one level each.
  auto make = [this](int w, int h, auto&& pixel) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixel(x, y, &px[(size_t(y) * w + x) * 4]);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    UploadTexture(px.data(), w, h, false, mipScratch_);
    return name;
  };
  white_ = make(1, 1, [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = p[3] = 255; });
  // With the usual c·2 - 1 decoding, 128 is close to 0 and 255 is 1, which gives a normal pointing
  // straight out of the surface.
  flatNormal_ = make(1, 1, [](int, int, uint8_t* p) {
    p[0] = p[1] = 128;
    p[2] = p[3] = 255;
  });
  // Opacity falls from the centre to the rim along the smoothstep curve 3a² - 2a³: at a quarter of
  // the radius a is 0.75 and the alpha about 0.84. The corners lie beyond radius 1 and are clamped
  // to clear.
  softDot_ = make(32, 32, [](int x, int y, uint8_t* p) {
    const float dx = (x + 0.5f) / 16.f - 1, dy = (y + 0.5f) / 16.f - 1;
    const float r = std::sqrt(dx * dx + dy * dy);
    const float a = math::Clamp01(1 - r);
    p[0] = p[1] = p[2] = 255;
    p[3] = math::ChannelByte(a * a * (3 - 2 * a));
  });
  // Fades linearly from the middle to both sides, and along its length by half a sine wave, so
  // both ends run out softly.
  streak_ = make(8, 32, [](int x, int y, uint8_t* p) {
    const float dx = std::abs((x + 0.5f) / 4.f - 1);
    const float v = (y + 0.5f) / 32.f;
    p[0] = p[1] = p[2] = 255;
    p[3] = math::ChannelByte((1 - dx) * std::sin(v * 3.14159f));
  });
  flake_ = make(8, 8, [](int x, int y, uint8_t* p) {
    const bool edge = x == 0 || y == 0 || x == 7 || y == 7;
    p[0] = p[1] = p[2] = 255;
    p[3] = edge ? 120 : 255;
  });
}

// Eviction happens here, before the frame's draw items pick up texture names and mesh slots, so it
// cannot delete something they refer to.
void GpuCache::BeginFrame() {
  ++frame_;
  if (frame_ % kEvictEvery == 0) Evict();
}

uint32_t GpuCache::TextureName(const Texture* t, bool inScene) {
  if (!t || t->width() <= 0 || t->height() <= 0) return white_;
  size_t slot = t->gpuHandle;
  // The owner test catches a handle whose slot was evicted and perhaps given to another texture
  // since.
  if (slot == 0 || slot > textures_.size() || textures_[slot - 1].owner != t) {
    slot = FreeSlot(textures_);
    TextureEntry& g = textures_[slot - 1];
    g = TextureEntry{t, 0, 0, 0, false};
    glGenTextures(1, &g.name);
    t->gpuHandle = uint32_t(slot);
  }
  TextureEntry& g = textures_[slot - 1];
  g.lastFrame = frame_;
  // Pictures of the 2D layer are drawn near their own size and need no smaller levels; once a texture shows
  // in the 3D scene it keeps a mip chain.
  const bool mips = g.mipmapped || (inScene && WorthMipmaps(t->width(), t->height()));
  // A picture first used in the 2D layer and later in the scene can fail the second test, and is
  // then uploaded again with its smaller levels.
  if (g.revision == t->revision() && mips == g.mipmapped) return g.name;
  const std::vector<uint8_t>& px = t->pixels();  // paints a dropped copy again
  // Pixels resized behind the texture's back would be read past their end.
  if (px.size() < size_t(t->width()) * size_t(t->height()) * 4) return white_;
  glBindTexture(GL_TEXTURE_2D, g.name);
  UploadTexture(px.data(), t->width(), t->height(), mips, mipScratch_);
  g.mipmapped = mips;
  // Recorded after the upload, so the early return of the white texture above leaves the entry out
  // of date and the next call tries again.
  g.revision = t->revision();
  t->gpuRevision = g.revision;
  // Has to come after the upload, which reads the pixels through `px`.
  t->DropPixels();  // when it allows it
  return g.name;
}

// Records the whole vertex layout in a vertex array, so drawing needs just that one bind. The
// buffers stay empty until UploadMesh.
size_t GpuCache::NewMeshSlot(const Mesh* m) {
  const size_t slot = FreeSlot(meshes_);
  MeshBuffers& g = meshes_[slot - 1];
  g = MeshBuffers{};
  g.owner = m;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glGenBuffers(1, &g.tangents);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  // The element buffer binding is stored in the bound vertex array, which is why glBindVertexArray
  // comes first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, color));
  // glVertexAttribPointer captures the array buffer bound at the time, so attribute 4 reads from
  // the tangents while the four above keep reading the interleaved vertices.
  glBindBuffer(GL_ARRAY_BUFFER, g.tangents);
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vector4), nullptr);
  glBindVertexArray(0);
  m->gpuHandle = uint32_t(slot);
  return slot;
}

void GpuCache::UploadMesh(MeshBuffers& g, const Mesh& m) {
  // Needed for the index upload below, which goes to the element buffer of the bound vertex array.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(Vertex)), m.vertices.data(), GL_STATIC_DRAW);
  // Indices past the vertices would read out of bounds: such a mesh draws nothing.
  bool valid = true;
  for (uint32_t i : m.indices)
    if (i >= m.vertices.size()) valid = false;
  g.indexed = !m.indices.empty();
  if (g.indexed && valid)
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
  // A count of 0 makes the draw call in DrawItems harmless for a mesh with bad indices.
  g.count = !valid ? 0 : int(g.indexed ? m.indices.size() : m.vertices.size());
  if (valid) {
    const std::vector<Vector4> tangents = ComputeTangents(m);
    glBindBuffer(GL_ARRAY_BUFFER, g.tangents);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(tangents.size() * sizeof(Vector4)), tangents.data(), GL_STATIC_DRAW);
  }
  glBindVertexArray(0);
  // Bounds from the vertices themselves (the mesh's own may not have been computed).
  Vector3 lo(0), hi(0);
  if (!m.vertices.empty()) {
    lo = hi = m.vertices[0].position;
    for (const Vertex& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
  }
  g.flat = valid && FlatCover(m, g.cover);
  g.center = (lo + hi) * 0.5f;
  // Half the box's diagonal, so the sphere holds all the vertices though it may be larger than
  // necessary: corners (-1, 0, 0) and (3, 0, 0) give centre (1, 0, 0) and radius 2. An empty mesh
  // gets radius 0 at the origin.
  g.radius = glm::length(hi - lo) * 0.5f;
  // Set for an invalid mesh too, so it is not examined again until its revision changes.
  g.revision = m.revision;
  m.gpuRevision = m.revision;
}

// Needs a non-null mesh. The result counts from 0 while gpuHandle counts from 1: handle 5 gives 4.
int GpuCache::MeshSlot(const Mesh* m) {
  size_t slot = m->gpuHandle;
  if (slot == 0 || slot > meshes_.size() || meshes_[slot - 1].owner != m) slot = NewMeshSlot(m);
  MeshBuffers& g = meshes_[slot - 1];
  g.lastFrame = frame_;
  if (g.revision != m->revision) UploadMesh(g, *m);
  return int(slot - 1);
}

// Entries are emptied in place and not erased, so the handles of the others still fit. The evicted
// source keeps its old handle, which the owner test turns down at its next use. The built-in quad
// is exempt.
void GpuCache::Evict() {
  for (TextureEntry& t : textures_)
    if (t.owner && frame_ - t.lastFrame > kEvictAfterFrames) {
      glDeleteTextures(1, &t.name);
      t = TextureEntry{};
    }
  for (MeshBuffers& m : meshes_)
    if (m.owner && m.owner != quad_ && frame_ - m.lastFrame > kEvictAfterFrames) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
      glDeleteBuffers(1, &m.tangents);
      m = MeshBuffers{};
    }
}
