#pragma once
/// Triangle meshes made by code (src/art). Vertex colours carry the painted look; a mesh may also be
/// textured through its material.
#include <cstdint>
#include <vector>

#include "platform/Describe.h"
#include "platform/Math.h"
#include "platform/Value.h"

struct Vertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
  Color color = Color::White();
};

class Mesh : public Asset {
public:
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  ///< triangles, counter-clockwise seen from outside
  /// Box around the vertices in the mesh's own axes (for culling and sprite sizes).
  Vector3 boundsMin{0}, boundsMax{0};
  void ComputeBounds();
  /// Renderer-private buffers and the revision they hold.
  mutable uint32_t gpuHandle = 0;
  mutable uint32_t gpuRevision = 0;
  uint32_t revision = 1;
};

template <>
struct AssetTraits<Mesh> {
  static constexpr const char* name = "Mesh";
  static const Mesh* Find(std::string_view n);
};
