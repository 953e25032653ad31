#pragma once
/// The 3D texts' letters as camera-independent quads in the billboards' vertex format.
#include <cstdint>
#include <vector>

#include "platform/Font.h"
#include "platform/Math.h"
#include "platform/Rendering.h"

/// A vertex of the particles' and the 3D texts' dynamic buffer.
struct BillboardVertex {
  Vector3 position;
  Vector2 uv;
  uint8_t rgba[4];
};

/// A text of the frame with the pose and the colour of its object.
struct SceneText {
  const TextMesh* text;
  Matrix4 model;
  Color tint;   ///< the colour of a renderer beside it
  bool onTop;   ///< in a sorting layer other than "Default": drawn over everything
};

/// Appends the quads of `item`'s letters (its rim first) to `out`; `lines` is scratch kept by the caller.
void AppendTextQuads(const SceneText& item, std::vector<Font::Line>& lines, std::vector<BillboardVertex>& out);
