#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/DrawList.h"
#include "engine/gui/Draw2D.h"
#include "platform/Log.h"
#include "platform/Font.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextureUpload.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Texture.h"

namespace {

constexpr uint64_t kEvictAfterFrames = 600;
constexpr int kLightsOfVariant[4] = {0, 2, 4, 8};

bool StartsWith(const char* s, const char* prefix) { return s && std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

uint8_t Byte(float v) { return v > 0 ? uint8_t(std::min(v, 1.f) * 255.f + 0.5f) : 0; }  // NaN reads as 0

Vector3 Rgb(Color c) { return {c.r, c.g, c.b}; }
Vector3 Rgb(Color c, float k) { return {c.r * k, c.g * k, c.b * k}; }

}  // namespace

struct GlRenderer::Program {
  GLuint id = 0;
  GLint uModel = -1, uViewProj = -1, uNormalMat = -1, uColor = -1, uMainST = -1, uBumpST = -1;
  GLint uMainTex = -1, uBumpTex = -1, uSunDir = -1, uSunColor = -1, uAmbient = -1;
  GLint uPointPos = -1, uPointColor = -1, uReflect = -1;
  GLint uCamPos = -1, uFogColor = -1, uFogParams = -1, uSkyTop = -1, uSkyHorizon = -1, uSkyGround = -1;
  GLint uInvViewProj = -1, uHasTex = -1, uScreen = -1, uAlphaOnly = -1;
  uint64_t frameStamp = ~uint64_t(0);
};

struct GlRenderer::GpuTexture {
  const Texture* owner = nullptr;
  GLuint name = 0;
  uint32_t revision = 0;
  uint64_t lastFrame = 0;
  bool mipmapped = false;
};

struct GlRenderer::GpuMesh {
  const Mesh* owner = nullptr;
  GLuint vao = 0, vbo = 0, ibo = 0, tangents = 0;
  GLsizei count = 0;
  bool indexed = false;
  uint32_t revision = 0;
  uint64_t lastFrame = 0;
  Vector3 center{0};
  float radius = 0;
};

enum ProgramKind : uint8_t { kDiffuse, kBumped, kSpecular, kUnlit };

struct GlRenderer::DrawItem {
  Program* program = nullptr;
  ProgramKind kind = kDiffuse;
  GLuint tex0 = 0, tex1 = 0;
  bool repeat0 = false, repeat1 = false;
  bool twoSided = false, flip = false;
  int mesh = 0;
  int order = 0;
  int band = 0;
  float depth = 0;
  Matrix4 model{1};
  glm::mat3 normalMat{1};
  Color color;
  Vector4 mainST{1, 1, 0, 0}, bumpST{1, 1, 0, 0};
  Color reflect = Color::Clear();
};

struct GlRenderer::PointLight {
  Vector3 position;
  float range;
  Vector3 color;
  float distance;
};

struct GlRenderer::ParticleVertex {
  Vector3 position;
  Vector2 uv;
  uint8_t rgba[4];
};

struct GlRenderer::OverlayVertex {
  Vector2 position;
  Vector2 uv;
  uint8_t rgba[4];
};

namespace {

GLuint CompileStage(GLenum stage, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(stage);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint samplerRepeat = 0, samplerClamp = 0;

}  // namespace

/// Per-vertex tangents (along the texture's u) with the handedness of v in w, for normal maps.
static std::vector<Vector4> ComputeTangents(const Mesh& m) {
  const size_t n = m.vertices.size();
  std::vector<Vector3> tan(n, Vector3(0)), bit(n, Vector3(0));
  auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
    const Vertex &va = m.vertices[a], &vb = m.vertices[b], &vc = m.vertices[c];
    const Vector3 e1 = vb.position - va.position, e2 = vc.position - va.position;
    const Vector2 d1 = vb.uv - va.uv, d2 = vc.uv - va.uv;
    const float det = d1.x * d2.y - d2.x * d1.y;
    if (std::abs(det) < 1e-12f) return;
    const float r = 1.f / det;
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
    Vector3 t = tan[i] - nn * glm::dot(nn, tan[i]);
    if (glm::dot(t, t) < 1e-12f) {  // no usable uv: any direction across the normal
      t = glm::cross(nn, std::abs(nn.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
    }
    t = math::Normalized(t);
    const float w = glm::dot(glm::cross(nn, t), bit[i]) < 0 ? -1.f : 1.f;
    out[i] = Vector4(t, w);
  }
  return out;
}

namespace {

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  for (Program* p : programs_) {
    if (p->id) glDeleteProgram(p->id);
    delete p;
  }
  for (GpuTexture& t : textures_)
    if (t.name) glDeleteTextures(1, &t.name);
  for (GpuMesh& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    if (m.tangents) glDeleteBuffers(1, &m.tangents);
  }
  const GLuint own[] = {white_, flatNormal_, softDot_, streak_, flake_};
  for (GLuint t : own)
    if (t) glDeleteTextures(1, &t);
  const GLuint vaos[] = {skyVao_, particleVao_, overlayVao_};
  for (GLuint v : vaos)
    if (v) glDeleteVertexArrays(1, &v);
  const GLuint vbos[] = {particleVbo_, overlayVbo_};
  for (GLuint b : vbos)
    if (b) glDeleteBuffers(1, &b);
  if (samplerRepeat) glDeleteSamplers(1, &samplerRepeat);
  if (samplerClamp) glDeleteSamplers(1, &samplerClamp);
  samplerRepeat = samplerClamp = 0;
  delete quad_;
}

GlRenderer::Program* GlRenderer::Build(const char* vs, const char* fs, const std::string& defines, bool common,
                          std::string& error) {
  const std::string vsrc = head_ + defines + shaders::kVertexFog + vs;
  const std::string fsrc = head_ + defines + (common ? shaders::kCommonFragment : "") + fs;
  GLuint v = CompileStage(GL_VERTEX_SHADER, vsrc, error);
  if (!v) return nullptr;
  GLuint f = CompileStage(GL_FRAGMENT_SHADER, fsrc, error);
  if (!f) {
    glDeleteShader(v);
    return nullptr;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, v);
  glAttachShader(id, f);
  glLinkProgram(id);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(id, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    glDeleteProgram(id);
    return nullptr;
  }
  auto* p = new Program;
  p->id = id;
  auto u = [id](const char* n) { return glGetUniformLocation(id, n); };
  p->uModel = u("uModel");
  p->uViewProj = u("uViewProj");
  p->uNormalMat = u("uNormalMat");
  p->uColor = u("uColor");
  p->uMainST = u("uMainST");
  p->uBumpST = u("uBumpST");
  p->uMainTex = u("uMainTex");
  p->uBumpTex = u("uBumpTex");
  p->uSunDir = u("uSunDir");
  p->uSunColor = u("uSunColor");
  p->uAmbient = u("uAmbient");
  p->uPointPos = u("uPointPos");
  p->uPointColor = u("uPointColor");
  p->uReflect = u("uReflect");
  p->uCamPos = u("uCamPos");
  p->uFogColor = u("uFogColor");
  p->uFogParams = u("uFogParams");
  p->uSkyTop = u("uSkyTop");
  p->uSkyHorizon = u("uSkyHorizon");
  p->uSkyGround = u("uSkyGround");
  p->uInvViewProj = u("uInvViewProj");
  p->uHasTex = u("uHasTex");
  p->uScreen = u("uScreen");
  p->uAlphaOnly = u("uAlphaOnly");
  glUseProgram(id);
  if (p->uMainTex >= 0) glUniform1i(p->uMainTex, 0);
  if (p->uBumpTex >= 0) glUniform1i(p->uBumpTex, 1);
  programs_.push_back(p);
  return p;
}

GlRenderer::Program* GlRenderer::LitProgram(int kind, int variant) {
  Program** table = kind == kBumped ? bumped_ : kind == kSpecular ? specular_ : diffuse_;
  if (!table[variant]) {
    std::string defines = "#define POINT_LIGHTS " + std::to_string(kLightsOfVariant[variant]) + "\n";
    if (kind == kBumped || kind == kSpecular) defines += "#define BUMP\n";
    if (kind == kSpecular) defines += "#define SPECULAR\n";
    std::string error;
    table[variant] = Build(shaders::kMeshVertex, shaders::kMeshFragment, defines, true, error);
    if (!table[variant]) {
      Log::Write("Renderer: a lit program failed (" + error + "); drawing those meshes unlit");
      table[variant] = unlit_;
    }
  }
  return table[variant];
}

bool GlRenderer::Init(std::string& error) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const bool es = StartsWith(version, "OpenGL ES");
  head_ = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
  // The programs every screen uses; the lit ones follow when a frame first needs them.
  if (!(unlit_ = Build(shaders::kMeshVertex, shaders::kMeshFragment, "#define UNLIT\n#define POINT_LIGHTS 0\n", true, error)))
    return false;
  if (!(sky_ = Build(shaders::kSkyVertex, shaders::kSkyFragment, "", false, error))) return false;
  if (!(particle_ = Build(shaders::kParticleVertex, shaders::kParticleFragment, "", true, error))) return false;
  if (!(overlay_ = Build(shaders::kOverlayVertex, shaders::kOverlayFragment, "", false, error))) return false;

  // Built-in textures: white, a flat normal, a soft dot (smoke, sparks, halo), a rain streak, a flake.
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
  flatNormal_ = make(1, 1, [](int, int, uint8_t* p) { p[0] = 128, p[1] = 128, p[2] = 255, p[3] = 255; });
  softDot_ = make(32, 32, [](int x, int y, uint8_t* p) {
    const float dx = (x + 0.5f) / 16.f - 1, dy = (y + 0.5f) / 16.f - 1;
    const float r = std::sqrt(dx * dx + dy * dy);
    const float a = math::Clamp01(1 - r);
    p[0] = p[1] = p[2] = 255;
    p[3] = Byte(a * a * (3 - 2 * a));
  });
  streak_ = make(8, 32, [](int x, int y, uint8_t* p) {
    const float dx = std::abs((x + 0.5f) / 4.f - 1);
    const float v = (y + 0.5f) / 32.f;
    p[0] = p[1] = p[2] = 255;
    p[3] = Byte((1 - dx) * std::sin(v * 3.14159f));
  });
  flake_ = make(8, 8, [](int x, int y, uint8_t* p) {
    const bool edge = x == 0 || y == 0 || x == 7 || y == 7;
    p[0] = p[1] = p[2] = 255;
    p[3] = edge ? 120 : 255;
  });

  glGenSamplers(1, &samplerRepeat);
  glGenSamplers(1, &samplerClamp);
  for (GLuint s : {samplerRepeat, samplerClamp}) {
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = s == samplerRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
  }

  glGenVertexArrays(1, &skyVao_);

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), (void*)offsetof(ParticleVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), (void*)offsetof(ParticleVertex, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex), (void*)offsetof(ParticleVertex, rgba));

  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), (void*)offsetof(OverlayVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), (void*)offsetof(OverlayVertex, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(OverlayVertex), (void*)offsetof(OverlayVertex, rgba));
  glBindVertexArray(0);

  // A unit quad in the x-y plane facing −z, for sprites.
  auto* quad = new Mesh;
  const Vector3 n(0, 0, -1);
  quad->vertices = {{{-0.5f, -0.5f, 0}, n, {0, 0}}, {{0.5f, -0.5f, 0}, n, {1, 0}},
                    {{0.5f, 0.5f, 0}, n, {1, 1}},   {{-0.5f, 0.5f, 0}, n, {0, 1}}};
  quad->indices = {0, 2, 1, 0, 3, 2};
  quad->ComputeBounds();
  quad_ = quad;

  opaque_.reserve(256);
  blended_.reserve(64);
  layered_.reserve(16);
  points_.reserve(16);
  emitters_.reserve(16);
  particleVerts_.reserve(6 * 2048);
  overlayVerts_.reserve(6 * 256);
  return true;
}

// ---------------------------------------------------------------- resources

uint32_t GlRenderer::TextureName(const Texture* t, bool inScene) {
  if (!t || t->width() <= 0 || t->height() <= 0) return white_;
  // Pixels resized behind the texture's back would be read past their end.
  if (t->pixels().size() < size_t(t->width()) * size_t(t->height()) * 4) return white_;
  size_t slot = t->gpuHandle;
  if (slot == 0 || slot > textures_.size() || textures_[slot - 1].owner != t) {
    slot = 0;
    for (size_t i = 0; i < textures_.size(); ++i)
      if (!textures_[i].owner) {
        slot = i + 1;
        break;
      }
    if (!slot) {
      textures_.emplace_back();
      slot = textures_.size();
    }
    GpuTexture& g = textures_[slot - 1];
    g = GpuTexture{t, 0, 0, 0, false};
    glGenTextures(1, &g.name);
    t->gpuHandle = uint32_t(slot);
  }
  GpuTexture& g = textures_[slot - 1];
  g.lastFrame = frame_;
  // Pictures of the 2D layer are drawn near their own size and need no smaller levels; once a texture shows
  // in the 3D scene it keeps a mip chain.
  const bool mips = g.mipmapped || (inScene && WorthMipmaps(t->width(), t->height()));
  if (g.revision != t->revision() || mips != g.mipmapped) {
    glBindTexture(GL_TEXTURE_2D, g.name);
    UploadTexture(t->pixels().data(), t->width(), t->height(), mips, mipScratch_);
    g.mipmapped = mips;
    g.revision = t->revision();
    t->gpuRevision = g.revision;
  }
  return g.name;
}

int GlRenderer::MeshSlot(const Mesh* m) {
  size_t slot = m->gpuHandle;
  if (slot == 0 || slot > meshes_.size() || meshes_[slot - 1].owner != m) {
    slot = 0;
    for (size_t i = 0; i < meshes_.size(); ++i)
      if (!meshes_[i].owner) {
        slot = i + 1;
        break;
      }
    if (!slot) {
      meshes_.emplace_back();
      slot = meshes_.size();
    }
    GpuMesh& g = meshes_[slot - 1];
    g = GpuMesh{};
    g.owner = m;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glGenBuffers(1, &g.tangents);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, color));
    glBindBuffer(GL_ARRAY_BUFFER, g.tangents);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vector4), nullptr);
    glBindVertexArray(0);
    m->gpuHandle = uint32_t(slot);
  }
  GpuMesh& g = meshes_[slot - 1];
  g.lastFrame = frame_;
  if (g.revision != m->revision) {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m->vertices.size() * sizeof(Vertex)), m->vertices.data(), GL_STATIC_DRAW);
    // Indices past the vertices would read out of bounds: such a mesh draws nothing.
    bool valid = true;
    for (uint32_t i : m->indices)
      if (i >= m->vertices.size()) valid = false;
    g.indexed = !m->indices.empty();
    if (g.indexed && valid)
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->indices.size() * sizeof(uint32_t)), m->indices.data(),
                   GL_STATIC_DRAW);
    g.count = !valid ? 0 : GLsizei(g.indexed ? m->indices.size() : m->vertices.size());
    if (valid) {
      const std::vector<Vector4> tangents = ComputeTangents(*m);
      glBindBuffer(GL_ARRAY_BUFFER, g.tangents);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(tangents.size() * sizeof(Vector4)), tangents.data(), GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    // Bounds from the vertices themselves (the mesh's own may not have been computed).
    Vector3 lo(0), hi(0);
    if (!m->vertices.empty()) {
      lo = hi = m->vertices[0].position;
      for (const Vertex& v : m->vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
      }
    }
    g.center = (lo + hi) * 0.5f;
    g.radius = glm::length(hi - lo) * 0.5f;
    g.revision = m->revision;
    m->gpuRevision = m->revision;
  }
  return int(slot - 1);
}

void GlRenderer::Evict() {
  for (GpuTexture& t : textures_)
    if (t.owner && frame_ - t.lastFrame > kEvictAfterFrames) {
      glDeleteTextures(1, &t.name);
      t = GpuTexture{};
    }
  for (GpuMesh& m : meshes_)
    if (m.owner && m.owner != quad_ && frame_ - m.lastFrame > kEvictAfterFrames) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
      glDeleteBuffers(1, &m.tangents);
      m = GpuMesh{};
    }
}

// ---------------------------------------------------------------- scene collection

void GlRenderer::AddMeshDraw(const Mesh* mesh, const Material& mat, const Matrix4& model, Color tint, bool layered,
                             int order, Vector3 camPos) {
  const int slot = MeshSlot(mesh);
  const GpuMesh& g = meshes_[slot];
  if (g.count == 0) return;
  // Cull by the bounding sphere against the view volume.
  const Vector3 center = Vector3(model * Vector4(g.center, 1));
  const float stage = RenderSettings::state().stageHalfWidth;
  if (stage > 0 && std::abs(model[3].x) > stage) {
    ++stats_.culled;
    return;
  }
  const float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
  const float radius = g.radius * scale;
  if (!std::isfinite(center.x + center.y + center.z + radius)) return;  // a broken pose draws nothing
  const Matrix4& m = viewProj_;
  // Planes of the clip volume in world space (rows of the matrix combined).
  const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  const Vector4 planes[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (const Vector4& p : planes) {
    const float len = glm::length(Vector3(p));
    if (len > 0 && (glm::dot(Vector3(p), center) + p.w) / len < -radius) {
      ++stats_.culled;
      return;
    }
  }

  const std::string& s = mat.shader;
  const bool transparent = s == "Transparent" || s == "Sprite";
  DrawItem it;
  // The program is picked once the frame's lights are known (ResolvePrograms).
  it.kind = s == "Unlit" || s == "Sprite" ? kUnlit : s == "BumpedSpecular" ? kSpecular : s == "BumpedDiffuse" ? kBumped : kDiffuse;
  const Material::Slot* main = mat.FindSlot("_MainTex");
  const Material::Slot* bump = mat.FindSlot("_BumpMap");
  it.tex0 = TextureName(main ? main->texture : nullptr, true);
  it.repeat0 = main && ((main->texture && main->texture->repeat) || main->offset != Vector2(0) || main->scale != Vector2(1));
  if (main) it.mainST = {main->scale.x, main->scale.y, main->offset.x, main->offset.y};
  if (it.kind == kBumped || it.kind == kSpecular) {
    if (bump && bump->texture) {
      it.tex1 = TextureName(bump->texture, true);
      it.repeat1 = bump->texture->repeat || bump->offset != Vector2(0) || bump->scale != Vector2(1);
      it.bumpST = {bump->scale.x, bump->scale.y, bump->offset.x, bump->offset.y};
    } else {
      it.tex1 = flatNormal_;
    }
  }
  it.color = Color(mat.color.r * tint.r, mat.color.g * tint.g, mat.color.b * tint.b, mat.color.a * tint.a);
  it.reflect = mat.GetColor("_ReflectColor");
  it.mesh = slot;
  it.model = model;
  const glm::mat3 m3(model);
  const float det = glm::determinant(m3);
  it.normalMat = std::abs(det) > 1e-12f ? glm::transpose(glm::inverse(m3)) : m3;
  it.flip = det < 0;
  it.twoSided = transparent;
  it.order = order;
  // Transparent: far to near by centre. Opaque: near to far by the far side of the bounds, so that
  // large surfaces (road, ground) come after what stands on them and the depth test spares their pixels.
  const float distance = glm::length(center - camPos);
  it.depth = transparent ? distance : distance + radius;
  if (layered) layered_.push_back(it);
  else if (transparent) blended_.push_back(it);
  else opaque_.push_back(it);
}

void GlRenderer::Collect(Scene& scene, const Camera& cam) {
  opaque_.clear();
  blended_.clear();
  layered_.clear();
  points_.clear();
  emitters_.clear();
  sunColor_ = Vector3(0);
  sunDir_ = Vector3(0, 1, 0);
  float sunStrength = -1;

  static const TypeInfo* tMesh = TypeOf<MeshRenderer>();
  static const TypeInfo* tSprite = TypeOf<SpriteRenderer>();
  static const TypeInfo* tLight = TypeOf<Light>();
  static const TypeInfo* tParticles = TypeOf<ParticleSystem>();
  static const TypeInfo* tAnimator = TypeOf<Animator>();
  static const TypeInfo* tText = TypeOf<TextMesh>();
  texts_.clear();

  for (const auto& o : scene.objects()) {
    GameObject* go = o.get();
    if (!go->alive() || !go->activeInHierarchy()) continue;
    MeshRenderer* mr = nullptr;
    SpriteRenderer* sr = nullptr;
    Animator* anim = nullptr;
    TextMesh* text = nullptr;
    for (const auto& cp : go->components()) {
      Component* c = cp.get();
      if (!c->alive() || !c->enabled) continue;
      const TypeInfo* t = c->type();
      if (t->IsA(tMesh)) mr = static_cast<MeshRenderer*>(c);
      else if (t->IsA(tSprite)) sr = static_cast<SpriteRenderer*>(c);
      else if (t->IsA(tAnimator)) anim = static_cast<Animator*>(c);
      else if (t->IsA(tText)) text = static_cast<TextMesh*>(c);
      else if (t->IsA(tParticles)) emitters_.push_back(static_cast<ParticleSystem*>(c));
      else if (t->IsA(tLight)) {
        const Light* l = static_cast<Light*>(c);
        if (l->intensity <= 0) continue;
        if (l->type == "Point") {
          PointLight p;
          p.position = go->transform().position();
          p.range = std::max(l->range, 1e-3f);
          p.color = Rgb(l->color, l->intensity);
          p.distance = math::Distance(p.position, camPos_);
          if (p.distance - p.range < cam.farClipPlane) points_.push_back(p);
        } else if (l->intensity > sunStrength) {
          sunStrength = l->intensity;
          sunColor_ = Rgb(l->color, l->intensity);
          sunDir_ = -math::Normalized(go->transform().forward());
        }
      }
    }
    if (!mr && !sr && !text) continue;
    Matrix4 model = go->transform().localToWorld();
    if (anim) model = model * anim->Pose();
    if (text && !text->text.empty()) {
      // 3D text takes the colour and the layer of a renderer beside it.
      MeshRenderer* tint = mr;
      if (!tint)
        for (const auto& cp : go->components())
          if (auto* r = dynamic_cast<MeshRenderer*>(cp.get())) tint = r;
      texts_.push_back({text, model, tint ? tint->material.color : Color::White(),
                        tint && tint->sortingLayerName != "Default"});
    }
    if (mr && mr->mesh) {
      ++stats_.objects;
      AddMeshDraw(mr->mesh, mr->material, model, Color::White(), mr->sortingLayerName != "Default", mr->sortingOrder,
                  camPos_);
    }
    if (sr && sr->sprite) {
      ++stats_.objects;
      const Sprite& sp = *sr->sprite;
      const Vector2 size = sp.worldSize();
      Material& m = spriteMaterial_;  // reused: its slots stay allocated
      m.shader = "Sprite";
      m.color = sr->material.color;
      m.SetTexture("_MainTex", sp.texture);
      m.SetTextureScale("_MainTex", {1, 1});
      m.SetTextureOffset("_MainTex", {0, 0});
      if (sp.texture && sp.rect.width > 0 && sp.rect.height > 0) {
        const float tw = float(sp.texture->width()), th = float(sp.texture->height());
        m.SetTextureScale("_MainTex", {sp.rect.width / tw, sp.rect.height / th});
        m.SetTextureOffset("_MainTex", {sp.rect.x / tw, sp.rect.y / th});
      }
      AddMeshDraw(quad_, m, model * glm::scale(Matrix4(1), Vector3(size, 1)), sr->color,
                  sr->sortingLayerName != "Default", sr->sortingOrder, camPos_);
    }
  }
  stats_.pointLights = int(points_.size());
  const int n = int(points_.size());
  lightVariant_ = n == 0 ? 0 : n <= 2 ? 1 : n <= 4 ? 2 : 3;
  for (auto* list : {&opaque_, &blended_, &layered_})
    for (DrawItem& it : *list) {
      it.program = it.kind == kUnlit ? unlit_ : LitProgram(it.kind, lightVariant_);
    }
  if (points_.size() > size_t(shaders::kMaxPointLights))
    std::partial_sort(points_.begin(), points_.begin() + shaders::kMaxPointLights, points_.end(),
                      [](const PointLight& a, const PointLight& b) { return a.distance < b.distance; });
}

// ---------------------------------------------------------------- drawing

void GlRenderer::SetFrameUniforms(Program& p) {
  if (p.frameStamp == frame_) return;
  p.frameStamp = frame_;
  const RenderSettings::State& rs = RenderSettings::state();
  if (p.uViewProj >= 0) glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
  if (p.uCamPos >= 0) glUniform3fv(p.uCamPos, 1, glm::value_ptr(camPos_));
  if (p.uSunDir >= 0) glUniform3fv(p.uSunDir, 1, glm::value_ptr(sunDir_));
  if (p.uSunColor >= 0) glUniform3fv(p.uSunColor, 1, glm::value_ptr(sunColor_));
  if (p.uAmbient >= 0) {
    const Vector3 a = Rgb(rs.ambientLight);
    glUniform3fv(p.uAmbient, 1, glm::value_ptr(a));
  }
  if (p.uPointPos >= 0) {
    const int n = std::min(int(points_.size()), shaders::kMaxPointLights);
    float pos[4 * shaders::kMaxPointLights], col[3 * shaders::kMaxPointLights];
    for (int i = 0; i < shaders::kMaxPointLights; ++i) {  // unused slots: far away, dark, range 1
      pos[i * 4 + 0] = pos[i * 4 + 1] = pos[i * 4 + 2] = 1e6f;
      pos[i * 4 + 3] = 1;
      col[i * 3 + 0] = col[i * 3 + 1] = col[i * 3 + 2] = 0;
    }
    for (int i = 0; i < n; ++i) {
      pos[i * 4 + 0] = points_[i].position.x;
      pos[i * 4 + 1] = points_[i].position.y;
      pos[i * 4 + 2] = points_[i].position.z;
      pos[i * 4 + 3] = points_[i].range;
      col[i * 3 + 0] = points_[i].color.x;
      col[i * 3 + 1] = points_[i].color.y;
      col[i * 3 + 2] = points_[i].color.z;
    }
    glUniform4fv(p.uPointPos, shaders::kMaxPointLights, pos);
    glUniform3fv(p.uPointColor, shaders::kMaxPointLights, col);
  }
  if (p.uFogColor >= 0) {
    const Vector4 c(rs.fogColor.r, rs.fogColor.g, rs.fogColor.b, rs.fog ? 1.f : 0.f);
    glUniform4fv(p.uFogColor, 1, glm::value_ptr(c));
  }
  if (p.uFogParams >= 0) {
    // Fog factor = clamp(x·d + y) · 2^(z·d + w·d²): linear uses x, y; exponential z; squared exponential w.
    constexpr float kLog2e = 1.4426950408889634f;
    Vector4 f(0, 1, 0, 0);
    const float density = std::isfinite(rs.fogDensity) ? rs.fogDensity : 0.f;
    if (rs.fog && rs.fogMode == "Linear") {
      const float span = std::max(rs.fogEndDistance - rs.fogStartDistance, 1e-4f);
      f = {-1.f / span, rs.fogEndDistance / span, 0, 0};
    } else if (rs.fog && rs.fogMode == "Exponential") {
      f = {0, 1, -density * kLog2e, 0};
    } else if (rs.fog) {
      f = {0, 1, 0, -density * density * kLog2e};
    }
    glUniform4fv(p.uFogParams, 1, glm::value_ptr(f));
  }
  if (p.uSkyTop >= 0) {
    glUniform3fv(p.uSkyTop, 1, glm::value_ptr(skyTop_));
    glUniform3fv(p.uSkyHorizon, 1, glm::value_ptr(skyHorizon_));
    glUniform3fv(p.uSkyGround, 1, glm::value_ptr(skyGround_));
  }
}

void GlRenderer::DrawItems(std::vector<DrawItem>& items, bool blended) {
  Program* prog = nullptr;
  GLuint t0 = ~0u, t1 = ~0u;
  int mesh = -1;
  int cull = -1, front = -1;
  for (const DrawItem& it : items) {
    if (it.program != prog) {
      prog = it.program;
      glUseProgram(prog->id);
      SetFrameUniforms(*prog);
    }
    if (it.tex0 != t0) {
      t0 = it.tex0;
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, t0);
    }
    glBindSampler(0, it.repeat0 ? samplerRepeat : samplerClamp);
    if (it.tex1 && it.tex1 != t1) {
      t1 = it.tex1;
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, t1);
      glActiveTexture(GL_TEXTURE0);
    }
    if (it.tex1) glBindSampler(1, it.repeat1 ? samplerRepeat : samplerClamp);
    if (it.mesh != mesh) {
      mesh = it.mesh;
      glBindVertexArray(meshes_[mesh].vao);
    }
    if (int(!it.twoSided) != cull) {
      cull = !it.twoSided;
      if (cull) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
    }
    if (int(it.flip) != front) {
      front = it.flip;
      glFrontFace(front ? GL_CW : GL_CCW);
    }
    glUniformMatrix4fv(prog->uModel, 1, GL_FALSE, glm::value_ptr(it.model));
    glUniformMatrix3fv(prog->uNormalMat, 1, GL_FALSE, glm::value_ptr(it.normalMat));
    glUniform4f(prog->uColor, it.color.r, it.color.g, it.color.b, it.color.a);
    glUniform4fv(prog->uMainST, 1, glm::value_ptr(it.mainST));
    if (prog->uBumpST >= 0) glUniform4fv(prog->uBumpST, 1, glm::value_ptr(it.bumpST));
    if (prog->uReflect >= 0) glUniform4f(prog->uReflect, it.reflect.r, it.reflect.g, it.reflect.b, it.reflect.a);
    const GpuMesh& g = meshes_[it.mesh];
    stats_.vertices += int(g.owner ? g.owner->vertices.size() : 0);
    if (g.indexed) glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    else glDrawArrays(GL_TRIANGLES, 0, g.count);
    ++stats_.drawCalls;
  }
  (void)blended;
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

void GlRenderer::DrawSky(const Camera& cam) {
  glUseProgram(sky_->id);
  SetFrameUniforms(*sky_);
  // Direction only: the sky does not move with the camera.
  const Matrix4 invViewProj = glm::inverse(viewProj_);
  glUniformMatrix4fv(sky_->uInvViewProj, 1, GL_FALSE, glm::value_ptr(invViewProj));
  const Material* sky = RenderSettings::skybox();
  const Texture* tex = sky ? sky->mainTexture() : nullptr;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureName(tex, true));
  glBindSampler(0, samplerRepeat);
  glUniform1f(sky_->uHasTex, tex ? 1.f : 0.f);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 6 * shaders::kSkyColumns * shaders::kSkyRows);
  ++stats_.drawCalls;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  (void)cam;
}

Matrix4 GlRenderer::SafeAreaToWindow() {
  // The camera frames the safe area; the window around it shows more of the same view (the same
  // vertical field of view on a pillarboxed screen), never a stretched one.
  const Rect safe = Screen::safeRectInWindow();
  const float ww = float(Screen::windowWidth()), wh = float(Screen::windowHeight());
  const Vector2 centre((safe.x + safe.width * 0.5f) / ww * 2 - 1, 1 - (safe.y + safe.height * 0.5f) / wh * 2);
  Matrix4 m(1);
  m[0][0] = safe.width / ww;
  m[1][1] = safe.height / wh;
  m[3][0] = centre.x;
  m[3][1] = centre.y;
  return m;
}

void GlRenderer::DrawScene(Scene& scene, int width, int height) {
  ++frame_;
  stats_ = Stats();
  if (frame_ % 120 == 0) Evict();
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  Camera* cam = Camera::main();
  if (!cam) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  viewProj_ = SafeAreaToWindow() * cam->projectionMatrix() * cam->worldToCameraMatrix();
  camPos_ = cam->transform().position();

  const Material* sky = RenderSettings::skybox();
  const bool drawSky = sky && cam->clearFlags == "Skybox";
  if (drawSky) {
    skyTop_ = Rgb(sky->HasColor("_TopColor") ? sky->GetColor("_TopColor") : sky->color);
    skyHorizon_ = sky->HasColor("_HorizonColor") ? Rgb(sky->GetColor("_HorizonColor")) : glm::mix(skyTop_, Vector3(1), 0.45f);
    skyGround_ = sky->HasColor("_GroundColor") ? Rgb(sky->GetColor("_GroundColor")) : skyHorizon_ * 0.55f;
  } else {
    skyTop_ = skyHorizon_ = skyGround_ = Rgb(cam->backgroundColor);
  }

  Collect(scene, *cam);

  const Color bg = cam->backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);

  // Near to far in coarse depth bands; within a band by program, textures and mesh to save state changes.
  for (DrawItem& it : opaque_) it.band = int(it.depth / 8.f);
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.band != b.band) return a.band < b.band;
    if (a.program != b.program) return a.program < b.program;
    if (a.tex0 != b.tex0) return a.tex0 < b.tex0;
    if (a.tex1 != b.tex1) return a.tex1 < b.tex1;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.depth < b.depth;
  });
  DrawItems(opaque_, false);
  if (drawSky && !cam->orthographic) DrawSky(*cam);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  std::sort(blended_.begin(), blended_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.depth > b.depth;
  });
  DrawItems(blended_, true);

  DrawParticles(*cam);

  if (!layered_.empty()) {
    // Layers other than "Default" go over the world: their own depth only.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    std::stable_sort(layered_.begin(), layered_.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.order != b.order) return a.order < b.order;
      return a.depth > b.depth;
    });
    DrawItems(layered_, true);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

// ---------------------------------------------------------------- particles

void GlRenderer::DrawParticles(const Camera& cam) {
  particleVerts_.clear();
  struct Batch {
    GLuint tex;
    bool additive;
    size_t first, count;
    bool onTop = false;
  };
  Batch batches[96];
  int nb = 0;
  const Quaternion camRot = cam.transform().rotation();
  const Vector3 right = camRot * Vector3(1, 0, 0), up = camRot * Vector3(0, 1, 0);
  auto quad = [&](Vector3 c, Vector3 ax, Vector3 ay, Color col) {
    uint8_t rgba[4] = {Byte(col.r), Byte(col.g), Byte(col.b), Byte(col.a)};
    const Vector3 p0 = c - ax - ay, p1 = c + ax - ay, p2 = c + ax + ay, p3 = c - ax + ay;
    const ParticleVertex v[6] = {{p0, {0, 0}, {}}, {p1, {1, 0}, {}}, {p2, {1, 1}, {}},
                                 {p0, {0, 0}, {}}, {p2, {1, 1}, {}}, {p3, {0, 1}, {}}};
    for (ParticleVertex x : v) {
      std::memcpy(x.rgba, rgba, 4);
      particleVerts_.push_back(x);
    }
  };
  for (ParticleSystem* ps : emitters_) {
    if (ps->particles.empty() || nb == 64) continue;
    const std::string& kind = ps->kind;
    const bool rain = kind == "Rain", sparks = kind == "Sparks", halo = kind == "Halo", confetti = kind == "Confetti";
    Batch b{rain ? streak_ : confetti ? flake_ : softDot_, sparks || halo, particleVerts_.size(), 0};
    for (const Particle& p : ps->particles) {
      const float t = p.age / p.lifetime;
      Color c = p.color;
      if (rain) {
        // A streak along the fall, as wide as the particle, long as its last 1/30 s of travel.
        const Vector3 along = p.velocity * (1.f / 30.f);
        Vector3 side = glm::cross(along, cam.transform().position() - p.position);
        side = math::Normalized(side) * (p.size * 0.5f);
        c.a *= std::min(1.f, t * 8.f);
        quad(p.position, side, along * 0.5f, c);
      } else if (sparks) {
        const float s = p.size * 0.5f * (1 - t);
        c.a *= 1 - t;
        const Vector3 along = p.velocity * 0.02f;
        quad(p.position, right * s + along * 0.3f, up * s + along, c);
      } else if (halo) {
        const float pulse = 0.8f + 0.2f * std::sin((p.age + p.seed) * 12.f);
        const float s = p.size * 0.5f * pulse * (0.6f + 0.8f * t);
        c.a *= std::sin(t * 3.14159f);
        quad(p.position, right * s, up * s, c);
      } else if (confetti) {
        const float s = p.size * 0.5f;
        const float cs = std::cos(p.spin), sn = std::sin(p.spin);
        const Vector3 ax = (right * cs + up * sn) * s * std::abs(std::sin(p.spin * 0.7f + p.seed * 3));
        const Vector3 ay = (up * cs - right * sn) * s;
        c.a *= std::min(1.f, (1 - t) * 4);
        quad(p.position, ax, ay, c);
      } else {
        const float s = p.size * 0.5f * (1 + 1.6f * t);
        c.a *= std::min(1.f, t * 10.f) * (1 - t) * (1 - t);
        if (c.a < 0.01f) continue;
        quad(p.position, right * s, up * s, c);
      }
    }
    b.count = particleVerts_.size() - b.first;
    stats_.particles += int(ps->particles.size());
    batches[nb++] = b;
  }
  // 3D texts after the particles, those of other sorting layers last and over everything.
  for (int pass = 0; pass < 2; ++pass)
    for (const TextItem& t : texts_) {
      if (t.onTop != (pass == 1) || nb == 96) continue;
      const Font* font = t.text->font ? t.text->font : Font::Default();
      if (!font) continue;
      Batch b{TextureName(font->atlas(), false), false, particleVerts_.size(), 0, t.onTop};
      AddTextQuads(t);
      b.count = particleVerts_.size() - b.first;
      if (b.count) batches[nb++] = b;
    }
  if (particleVerts_.empty()) return;

  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  const size_t bytes = particleVerts_.size() * sizeof(ParticleVertex);
  if (bytes > particleVboBytes_) {
    particleVboBytes_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVboBytes_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), particleVerts_.data());
  glUseProgram(particle_->id);
  SetFrameUniforms(*particle_);
  glBindVertexArray(particleVao_);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, samplerClamp);
  for (int i = 0; i < nb; ++i) {
    const Batch& b = batches[i];
    glBindTexture(GL_TEXTURE_2D, b.tex);
    if (b.onTop) glDisable(GL_DEPTH_TEST);
    if (b.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    ++stats_.drawCalls;
  }
  glEnable(GL_DEPTH_TEST);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
}

void GlRenderer::AddTextQuads(const TextItem& item) {
  const TextMesh& tm = *item.text;
  const Font& font = tm.font ? *tm.font : *Font::Default();
  const float size = tm.fontSize > 0 ? float(tm.fontSize) : 13.f;
  const float scale = tm.characterSize * 0.1f;  // world units per pixel of the font size
  if (!(std::abs(scale) > 0) || !std::isfinite(scale)) return;
  font.BreakLines(tm.text, size, 0, lines_);
  float bw = 0;
  for (const Font::Line& l : lines_) bw = std::max(bw, l.width);
  const float bh = font.LineHeight(size) * float(lines_.size());
  const std::string& a = tm.anchor;
  const int row = a.rfind("Upper", 0) == 0 ? 0 : a.rfind("Lower", 0) == 0 ? 2 : 1;
  const int col = a.find("Left") != std::string::npos ? 0 : a.find("Right") != std::string::npos ? 2 : 1;
  const int align = tm.alignment == "Left" ? 0 : tm.alignment == "Right" ? 2 : 1;
  const float ox = -bw * 0.5f * float(col), oy = -bh * 0.5f * float(row);
  const Color c(tm.color.r * item.tint.r, tm.color.g * item.tint.g, tm.color.b * item.tint.b, tm.color.a * item.tint.a);
  if (c.a <= 0.002f) return;
  // Layout runs x right, y down; the object's x-y plane has y up.
  auto world = [&](float x, float y) { return Vector3(item.model * Vector4((ox + x) * scale, -(oy + y) * scale, 0, 1)); };
  const Color& rim = tm.outlineColor;
  const float rimAlpha = rim.a * c.a;
  // The rim: the letters drawn dark at eight offsets around their place, before the letters themselves.
  const float r = size * 0.09f;
  const Vector2 rimOffsets[8] = {{-r, 0}, {r, 0}, {0, -r}, {0, r}, {-0.7f * r, -0.7f * r}, {0.7f * r, -0.7f * r},
                                 {-0.7f * r, 0.7f * r}, {0.7f * r, 0.7f * r}};
  if (rimAlpha > 0.002f) {
    const uint8_t dark[4] = {Byte(rim.r), Byte(rim.g), Byte(rim.b), Byte(rimAlpha)};
    for (const Vector2& o : rimOffsets) AddTextGlyphs(tm.text, font, size, bw, align, o, world, dark);
  }
  const uint8_t rgba[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
  AddTextGlyphs(tm.text, font, size, bw, align, Vector2(0), world, rgba);
}

template <class World>
void GlRenderer::AddTextGlyphs(std::string_view text, const Font& font, float size, float bw, int align, Vector2 offset,
                               const World& world, const uint8_t rgba[4]) {
  const float lineHeight = font.LineHeight(size), ascent = font.Ascent(size);
  for (size_t li = 0; li < lines_.size(); ++li) {
    const Font::Line& line = lines_[li];
    float pen = (bw - line.width) * 0.5f * float(align) + offset.x;
    const float baseline = float(li) * lineHeight + ascent + offset.y;
    for (size_t i = line.begin; i < line.end;) {
      const uint32_t cp = Font::NextCodepoint(text, i);
      Font::Placed g;
      if (font.Place(cp, size, g)) {
        const Vector3 p0 = world(pen + g.x0, baseline + g.y1), p1 = world(pen + g.x1, baseline + g.y1);
        const Vector3 p2 = world(pen + g.x1, baseline + g.y0), p3 = world(pen + g.x0, baseline + g.y0);
        const ParticleVertex v[6] = {{p0, {g.u0, 1 - g.v1}, {}}, {p1, {g.u1, 1 - g.v1}, {}}, {p2, {g.u1, 1 - g.v0}, {}},
                                     {p0, {g.u0, 1 - g.v1}, {}}, {p2, {g.u1, 1 - g.v0}, {}}, {p3, {g.u0, 1 - g.v0}, {}}};
        for (ParticleVertex x : v) {
          std::memcpy(x.rgba, rgba, 4);
          particleVerts_.push_back(x);
        }
      }
      pen += font.Advance(cp, size);
    }
  }
}

// ---------------------------------------------------------------- the 2D layer

namespace {
/// An upright quad over every pixel of the safe area (and its clip too).
bool CoversSafeArea(const DrawCommand& c, const Rect& safe) {
  const Vector2 tl = c.corners[0], br = c.corners[2];
  const bool upright = c.corners[1].y == tl.y && c.corners[3].x == tl.x;
  const bool clipAll = c.clip.x <= 0 && c.clip.y <= 0 && c.clip.x + c.clip.width >= safe.width &&
                       c.clip.y + c.clip.height >= safe.height;
  return upright && clipAll && tl.x <= 0 && tl.y <= 0 && br.x >= safe.width && br.y >= safe.height;
}
}  // namespace

void GlRenderer::DrawOverlay(const DrawList& list, int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  overlayVerts_.clear();

  using Batch = OverlayBatch;
  // Runs of commands with the same texture and clip become one draw call.
  Batch current{0, 0, 0, 0, 0, 0, 0};
  bool open = false;
  glUseProgram(overlay_->id);
  glUniform2f(overlay_->uScreen, float(width), float(height));
  glUniform1f(overlay_->uAlphaOnly, 0.f);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, samplerClamp);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glEnable(GL_SCISSOR_TEST);

  // Vertices of the whole list first (one upload), then the draw calls.
  std::vector<Batch>& batches = overlayBatches_;
  batches.clear();
  auto flush = [&] {
    if (open && overlayVerts_.size() > current.first) {
      current.count = overlayVerts_.size() - current.first;
      batches.push_back(current);
    }
    open = false;
  };
  auto emit = [&](const Vector2* corners, const Rect& uv, const uint8_t* rgba) {
    const Vector2 t[4] = {{uv.x, 1 - uv.y}, {uv.x + uv.width, 1 - uv.y}, {uv.x + uv.width, 1 - (uv.y + uv.height)},
                          {uv.x, 1 - (uv.y + uv.height)}};
    for (int k : {0, 1, 2, 0, 2, 3}) {
      OverlayVertex v{corners[k], t[k], {}};
      std::memcpy(v.rgba, rgba, 4);
      overlayVerts_.push_back(v);
    }
  };
  // The list counts in safe-area pixels; the window puts the safe area at `origin`.
  const Rect safe = Screen::safeRectInWindow();
  const Vector2 origin(safe.x, safe.y);
  Vector2 placed[4];
  for (size_t i = 0; i < list.size(); ++i) {
    const DrawCommand& c = list[i];
    const bool text = c.type == DrawCommand::Text;
    if (text && (!c.font || c.text.empty())) continue;
    const bool dim = !text && !c.texture && CoversSafeArea(c, safe);
    Rect clip(c.clip.x + origin.x, c.clip.y + origin.y, c.clip.width, c.clip.height);
    if (dim) clip = Rect(0, 0, float(width), float(height));
    // Clip rectangle in GL's bottom-left pixels, clamped to the screen.
    const float x0 = std::max(clip.x, 0.f), y0 = std::max(clip.y, 0.f);
    const float x1 = std::min(clip.x + clip.width, float(width)), y1 = std::min(clip.y + clip.height, float(height));
    if (!(x1 > x0 && y1 > y0)) continue;
    const int sx = int(std::floor(x0)), sw = int(std::ceil(x1)) - sx;
    const int sh = int(std::ceil(y1)) - int(std::floor(y0)), sy = height - int(std::ceil(y1));
    const GLuint tex = TextureName(text ? c.font->atlas() : c.texture, false);
    if (!open || tex != current.tex || sx != current.sx || sy != current.sy || sw != current.sw || sh != current.sh) {
      flush();
      current = Batch{tex, sx, sy, sw, sh, overlayVerts_.size(), 0};
      open = true;
    }
    const uint8_t rgba[4] = {Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)};
    if (!text) {
      for (int k = 0; k < 4; ++k) placed[k] = c.corners[k] + origin;
      // A flat fill over the whole safe area is a fade or a dialog's dim: it darkens the bands too.
      if (dim) placed[0] = Vector2(0), placed[1] = Vector2(width, 0), placed[2] = Vector2(width, height), placed[3] = Vector2(0, height);
      emit(placed, c.uv, rgba);
      continue;
    }
    LayoutText(c, glyphs_);
    for (GlyphQuad& g : glyphs_) {
      for (Vector2& corner : g.corners) corner += origin;
      emit(g.corners, g.uv, rgba);
    }
  }
  flush();
  if (!overlayVerts_.empty()) {
    const size_t bytes = overlayVerts_.size() * sizeof(OverlayVertex);
    if (bytes > overlayVboBytes_) {
      overlayVboBytes_ = bytes * 2;
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlayVboBytes_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), overlayVerts_.data());
    for (const Batch& b : batches) {
      glScissor(b.sx, b.sy, b.sw, b.sh);
      glBindTexture(GL_TEXTURE_2D, b.tex);
      glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
      ++stats_.drawCalls;
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlRenderer::ReadPixels(Texture& into, int width, int height) {
  if (into.width() != width || into.height() != height) into.Resize(width, height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, into.mutablePixels().data());
  std::vector<uint8_t>& px = into.mutablePixels();
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  into.Apply();
}
