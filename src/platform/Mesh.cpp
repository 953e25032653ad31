/*
 * Computes a mesh's bounding box and finds meshes by name.
 */
#include "platform/Mesh.h"

#include "platform/Assets.h"

void Mesh::ComputeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vector3(0);
    return;
  }
  // Starting from a vertex, not zero, keeps the origin from stretching the box.
  boundsMin = boundsMax = vertices[0].position;
  for (const Vertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

const Mesh* AssetTraits<Mesh>::Find(std::string_view n) { return Assets::Get().Find<Mesh>(n); }
