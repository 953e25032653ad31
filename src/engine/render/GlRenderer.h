#pragma once
/// Draws a scene through its main camera, then the frame's 2D draw list, with OpenGL 3.3 core (shaders kept
/// GLES 3.0-compatible). Needs a current GL context for its whole life.
///
/// Per frame: one pass over the scene collects lights, renderers, emitters and texts; opaque draws are sorted
/// by program, textures and mesh, transparent ones far to near; the sky fills what is left at the far plane;
/// particles and the 2D layer go through one dynamic vertex buffer each. Meshes and textures are uploaded
/// once (again when their revision changes) and let go when they have not been drawn for a while.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "engine/gui/Draw2D.h"
#include "platform/Font.h"
#include "platform/Rendering.h"

class Scene;
class DrawList;
class Texture;
class Mesh;

class GlRenderer {
public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Compiles the shaders and makes the built-in textures; false (with the reason) when the context
  /// cannot run them.
  bool Init(std::string& error);

  /// Clears and draws the 3D scene into a `width` × `height` viewport (drawing changes nothing in the scene:
  /// the same frame may be drawn again).
  void DrawScene(Scene& scene, int width, int height);
  /// Draws the 2D layer (in safe-area pixels) over whatever is on screen.
  void DrawOverlay(const DrawList& list, int width, int height);
  /// Copies the current back buffer into `into` (rows bottom-up, opaque).
  void ReadPixels(Texture& into, int width, int height);

  struct Stats {
    int drawCalls = 0;
    int objects = 0;
    int particles = 0;
    int culled = 0;
    int pointLights = 0;
    int vertices = 0;
  };
  const Stats& stats() const { return stats_; }

private:
  /// Clip-space transform from the safe area's frame to the whole window's.
  static Matrix4 SafeAreaToWindow();
  struct Program;
  struct GpuTexture;
  struct GpuMesh;
  struct DrawItem;
  struct PointLight;
  struct ParticleVertex;
  struct OverlayVertex;
  struct OverlayBatch {
    uint32_t tex;
    int sx, sy, sw, sh;
    size_t first, count;
  };

  /// The GL texture of `t`, uploaded when new or changed; `inScene` asks for a mip chain (3D surfaces).
  uint32_t TextureName(const Texture* t, bool inScene);
  int MeshSlot(const Mesh* m);
  void Collect(Scene& scene, const Camera& cam);
  void AddMeshDraw(const Mesh* mesh, const Material& mat, const Matrix4& model, Color tint, bool overlayLayer,
                   int sortingOrder, Vector3 camPos);
  void SetFrameUniforms(Program& p);
  void DrawItems(std::vector<DrawItem>& items, bool blended);
  void DrawSky(const Camera& cam);
  void DrawParticles(const Camera& cam);
  struct TextItem;
  void AddTextQuads(const TextItem& item);
  /// The glyphs of the broken lines in `lines_`, moved by `offset` font pixels, in one colour.
  template <class World>
  void AddTextGlyphs(std::string_view text, const Font& font, float size, float bw, int align, Vector2 offset,
                     const World& world, const uint8_t rgba[4]);
  void Evict();

  /// A program from shader sources, or null with `error` set.
  Program* Build(const char* vs, const char* fs, const std::string& defines, bool common, std::string& error);
  /// The lit program of a kind and point-light variant, compiled the first time a frame needs it (compiling
  /// every variant up front costs a software rasteriser a good part of the start-up).
  Program* LitProgram(int kind, int variant);

  std::string head_;  ///< the shading-language version line every source starts with
  std::vector<Program*> programs_;
  // Lit programs by the number of point lights they add: 0, 2, 4 or 8 (see lightVariant_).
  Program* diffuse_[4] = {};
  Program* bumped_[4] = {};
  Program* specular_[4] = {};
  Program* unlit_ = nullptr;
  int lightVariant_ = 0;
  Program* sky_ = nullptr;
  Program* particle_ = nullptr;
  Program* overlay_ = nullptr;

  std::vector<GpuTexture> textures_;
  std::vector<uint8_t> mipScratch_;
  std::vector<GpuMesh> meshes_;
  uint32_t white_ = 0, flatNormal_ = 0, softDot_ = 0, streak_ = 0, flake_ = 0;
  uint32_t skyVao_ = 0;
  uint32_t particleVao_ = 0, particleVbo_ = 0;
  uint32_t overlayVao_ = 0, overlayVbo_ = 0;
  size_t particleVboBytes_ = 0, overlayVboBytes_ = 0;
  const Mesh* quad_ = nullptr;

  // Frame state, kept between frames so that steady frames allocate nothing.
  std::vector<DrawItem> opaque_, blended_, layered_;
  std::vector<PointLight> points_;
  std::vector<ParticleSystem*> emitters_;
  std::vector<ParticleVertex> particleVerts_;
  std::vector<OverlayVertex> overlayVerts_;
  std::vector<OverlayBatch> overlayBatches_;
  std::vector<GlyphQuad> glyphs_;
  std::vector<Font::Line> lines_;
  struct TextItem {
    const TextMesh* text;
    Matrix4 model;
    Color tint;
    bool onTop;
  };
  std::vector<TextItem> texts_;
  Material spriteMaterial_;
  Matrix4 viewProj_{1};
  Vector3 camPos_{0};
  Vector3 sunDir_{0, 1, 0};
  Vector3 sunColor_{0};
  Vector3 skyTop_{0}, skyHorizon_{0}, skyGround_{0};
  uint64_t frame_ = 0;
  Stats stats_;
};
