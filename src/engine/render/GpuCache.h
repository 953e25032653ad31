#pragma once
/// What the renderer keeps on the GPU: the scene's meshes and textures, uploaded on first use and again when
/// their revision changes, let go when they have not been drawn for a while; the built-in textures, the
/// samplers and the sprite quad. Textures that allow it drop their CPU copy after each upload. Needs a
/// current GL context for its whole life.
#include <cstdint>
#include <vector>

#include "engine/render/SkyCover.h"
#include "platform/Math.h"

class Mesh;
class Texture;

class GpuCache {
public:
  /// A mesh's buffers and the bounds of its vertices.
  struct MeshBuffers {
    const Mesh* owner = nullptr;
    uint32_t vao = 0, vbo = 0, ibo = 0, tangents = 0;
    int count = 0;  ///< elements to draw; 0 for a mesh that cannot be drawn
    bool indexed = false;
    uint32_t revision = 0;
    uint64_t lastFrame = 0;
    Vector3 center{0};
    float radius = 0;
    bool flat = false;  ///< a flat rectangle that fills `cover` (see FlatCover)
    FlatQuad cover{};
  };

  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  /// Makes the built-in textures and the samplers.
  void Init();
  /// Counts a frame; now and then lets go of what has not been drawn for a while.
  void BeginFrame();
  uint64_t frame() const { return frame_; }

  /// The GL texture of `t` (white for none), uploaded when new or changed; `inScene` asks for a mip chain
  /// (3D surfaces).
  uint32_t TextureName(const Texture* t, bool inScene);
  /// The slot of `m`'s buffers, uploaded when new or changed.
  int MeshSlot(const Mesh* m);
  const MeshBuffers& mesh(int slot) const { return meshes_[size_t(slot)]; }

  uint32_t white() const { return white_; }
  uint32_t flatNormal() const { return flatNormal_; }
  uint32_t softDot() const { return softDot_; }  ///< smoke, sparks, halo
  uint32_t streak() const { return streak_; }    ///< rain
  uint32_t flake() const { return flake_; }      ///< confetti
  uint32_t samplerRepeat() const { return samplerRepeat_; }
  uint32_t samplerClamp() const { return samplerClamp_; }
  /// Normal maps: the nearest texel of the nearest level. Their fine grain shows no steps, and a software
  /// rasteriser fetches one texel where blending takes four.
  uint32_t normalSampler(bool repeat) const { return repeat ? normalRepeat_ : normalClamp_; }
  /// A unit quad in the x-y plane facing −z, for sprites.
  const Mesh* spriteQuad() const { return quad_; }

private:
  struct TextureEntry {
    const Texture* owner = nullptr;
    uint32_t name = 0;
    uint32_t revision = 0;
    uint64_t lastFrame = 0;
    bool mipmapped = false;
  };
  void Evict();
  void MakeBuiltInTextures();
  size_t NewMeshSlot(const Mesh* m);
  void UploadMesh(MeshBuffers& g, const Mesh& m);

  std::vector<TextureEntry> textures_;
  std::vector<uint8_t> mipScratch_;
  std::vector<MeshBuffers> meshes_;
  uint32_t white_ = 0, flatNormal_ = 0, softDot_ = 0, streak_ = 0, flake_ = 0;
  uint32_t samplerRepeat_ = 0, samplerClamp_ = 0, normalRepeat_ = 0, normalClamp_ = 0;
  const Mesh* quad_ = nullptr;
  uint64_t frame_ = 0;
};
