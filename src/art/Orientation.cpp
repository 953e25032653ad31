/*
 * Rotates a mesh's vertices in place, so each call adds to the last.
 */
#include "art/Orientation.h"

namespace art {

void OrientForRest(Mesh& mesh, Vector3 restEuler, float worldYaw) {
  // A later rest rotation cancels the inverse, leaving only the yaw.
  const Quaternion q = glm::inverse(math::Euler(restEuler)) * math::AngleAxis(worldYaw, {0, 1, 0});
  for (Vertex& v : mesh.vertices) {
    v.position = q * v.position;
    v.normal = math::Normalized(q * v.normal);
  }
  mesh.ComputeBounds();
  ++mesh.revision;
}

}  // namespace art
