#pragma once
/// The 2D layer of a frame: screen-space quads and text that the retained UI, the GUI passes and the
/// stand-in services' screens (adverts, leaderboard) record, and the renderer draws over the 3D scene in
/// order. Cleared at the start of every frame; its vectors keep their capacity. A frame that nothing will
/// draw or read (headless) records nothing: the recorders stop at the door and the list stays empty.
#include <string>
#include <vector>

#include "platform/Math.h"

class Texture;
class Font;

struct DrawCommand {
  enum Type : uint8_t { Quad, Text } type = Quad;
  /// Corners in screen pixels from the top-left, after the GUI matrix (rotation allowed): top-left,
  /// top-right, bottom-right, bottom-left.
  Vector2 corners[4];
  Rect uv{0, 0, 1, 1};              ///< part of the texture, in 0 … 1 (v from the top)
  const Texture* texture = nullptr; ///< null draws a flat colour
  Color color = Color::White();
  Rect clip{0, 0, 1e9f, 1e9f};      ///< screen pixels; nothing outside is drawn
  // Text only: drawn inside the quad's rectangle.
  std::string text;
  const Font* font = nullptr;
  float fontSize = 16;
  int alignment = 0;                ///< 0 upper-left … 8 lower-right, row by row
  bool wordWrap = false;
  bool bold = false;
};

class DrawList {
public:
  static DrawList& Get();
  void Clear() { used_ = 0; }
  bool recording() const { return recording_; }
  void SetRecording(bool on) { recording_ = on; }
  /// The next command slot (reused from earlier frames, so steady frames do not allocate); while not
  /// recording, a slot outside the list.
  DrawCommand& Add();
  size_t size() const { return used_; }
  const DrawCommand& operator[](size_t i) const { return commands_[i]; }

private:
  std::vector<DrawCommand> commands_;
  DrawCommand discarded_;
  size_t used_ = 0;
  bool recording_ = true;
};
