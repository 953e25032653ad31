#pragma once
/// Draws a scene through its main camera, then the frame's 2D draw list, with OpenGL 3.3 core (shaders kept
/// GLES 3.0-compatible). Needs a current GL context for its whole life.
///
/// Per frame: one pass over the scene collects lights, renderers, emitters and texts (SceneCollect.cpp);
/// opaque draws are sorted by program, textures and mesh, transparent ones far to near; the sky fills what is
/// left at the far plane; particles and texts (BillboardPass) and the 2D layer (OverlayPass) go through one
/// dynamic vertex buffer each. Meshes and textures live in the GpuCache.
#include <string>
#include <vector>

#include "engine/render/BillboardPass.h"
#include "engine/render/FrameUniforms.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuCache.h"
#include "engine/render/OverlayPass.h"
#include "engine/render/SkyPass.h"
#include "platform/Math.h"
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
  /// A mesh to draw with its material's program, textures and pose.
  struct DrawItem {
    GlProgram* program = nullptr;
    ProgramKind kind = kDiffuse;
    uint32_t tex0 = 0, tex1 = 0;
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

  /// Clip-space transform from the safe area's frame to the whole window's.
  static Matrix4 SafeAreaToWindow();

  // The frame's pass over the scene (SceneCollect.cpp).
  void Collect(Scene& scene, const Camera& cam);
  void CollectObject(GameObject& go, const Camera& cam, float& sunStrength);
  void CollectLight(const Light& l, const Transform& at, const Camera& cam, float& sunStrength);
  void AddSpriteDraw(const SpriteRenderer& sr, const Matrix4& model);
  void AddMeshDraw(const Mesh* mesh, const Material& mat, const Matrix4& model, Color tint, bool overlayLayer,
                   int sortingOrder);
  /// Whether a sphere lies wholly outside the view volume.
  bool OutsideView(Vector3 center, float radius) const;
  /// The lit programs, once the frame's lights are known.
  void ResolvePrograms();

  /// The gloss and the mirrored sky of a BumpedSpecular surface of "_ReflectColor" `reflect`.
  void ApplyWetLook(const GlProgram& p, Color reflect) const;
  void DrawItems(const std::vector<DrawItem>& items);
  void DrawOpaque();
  void DrawBlendedAndLayered(const Camera& cam);

  GlPrograms programs_;
  GpuCache cache_;
  SkyPass sky_;
  BillboardPass billboards_;
  OverlayPass overlay_;

  // Frame state, kept between frames so that steady frames allocate nothing.
  FrameUniforms frame_;
  std::vector<DrawItem> opaque_, blended_, layered_;
  std::vector<ParticleSystem*> emitters_;
  std::vector<SceneText> texts_;
  Material spriteMaterial_;
  Stats stats_;
};
