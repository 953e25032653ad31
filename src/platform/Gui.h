#pragma once
/// Immediate-mode GUI, for components' OnGUI. Every frame the GUI system calls each enabled component's
/// OnGUI once per pass: a Layout pass, a Repaint pass (the only one that draws), then one pass per pointer
/// press or release of the frame. Coordinates are screen pixels from the top-left corner, through
/// `GUI::matrix` and the open groups.
///
/// A button acts in the pass that handles the release of a click that was pressed on that same button.
/// A press belongs to the one control drawn on top under the pointer (a button, a toggle, or a box with a
/// face, which takes it for nothing), across components; what lies beneath never sees it.
/// Skin, matrix and groups start afresh for each component's OnGUI; the three colours carry over.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Describe.h"
#include "platform/Font.h"
#include "platform/Math.h"
#include "platform/Texture.h"

/// Where text sits in its rectangle, row by row (UpperLeft = 0 … LowerRight = 8).
enum TextAnchor : int {
  UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight,
};

enum class FontStyle : int { Normal = 0, Bold = 1 };

/// Insets of a rectangle in pixels.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  RectOffset() = default;
  RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
  static void Reflect(TypeBuilder<RectOffset>& t);
};

/// Look of a style in one state.
struct GUIStyleState {
  const Texture* background = nullptr;
  Color textColor = Color::White();
  static void Reflect(TypeBuilder<GUIStyleState>& t);
};

/// How a control looks: font, text colour and placement, background and padding. A scene gives styles
/// as plain objects (`"TextStyle": {"fontSize": 30, "alignment": 4, "normal": {"textColor": [1,1,1,1]}}`).
class GUIStyle {
public:
  GUIStyle() = default;
  explicit GUIStyle(std::string n) : name(std::move(n)) {}

  std::string name;
  const Font* font = nullptr;     ///< null: the skin's font, else the default face
  int fontSize = 0;               ///< pixels; 0 uses the default size
  FontStyle fontStyle = FontStyle::Normal;
  int alignment = UpperLeft;      ///< a TextAnchor
  bool wordWrap = false;
  GUIStyleState normal;           ///< background and text colour
  GUIStyleState active;           ///< while pressed (a null background falls back to `normal`)
  GUIStyleState onNormal;         ///< a toggle that is on (a null background falls back to `normal`)
  RectOffset border;              ///< 9-slice border of the background, in texture pixels
  RectOffset padding;             ///< content inset
  bool clipping = false;          ///< clip text to the control's rectangle

  /// Size of the text laid out in this style on one line, padding included.
  Vector2 CalcSize(std::string_view text) const;
  /// Height of the text wrapped to `width` (padding included).
  float CalcHeight(std::string_view text, float width) const;
  /// Font and pixel size text of this style is drawn with.
  const Font* ResolvedFont() const;
  float ResolvedSize() const { return fontSize > 0 ? float(fontSize) : kDefaultFontSize; }
  static constexpr float kDefaultFontSize = 16;

  /// An empty style (no background, no padding) for controls drawn with "none".
  static const GUIStyle& none();

  static void Reflect(TypeBuilder<GUIStyle>& t);
};

/// Registered plain classes held by value in fields and lists.
template <class P>
struct PlainFieldTraits {
  static FieldType Type() { return PlainTraits<P>::Type(); }
  static Value To(const P& p) { return Value(detail::PlainInstance(&p)); }
};
template <>
struct FieldTraits<GUIStyle> : PlainFieldTraits<GUIStyle> {};

/// A set of styles: the built-in controls' styles plus named custom ones. A scene gives a skin as a plain
/// object of those fields; the art library declares shared skins as assets by name ("Skin" fields hold one).
class GUISkin : public Asset {
public:
  GUISkin();
  const Font* font = nullptr;
  GUIStyle box, label, button, toggle, textArea;
  std::vector<GUIStyle> customStyles;

  /// A style by name (built-in names "box", "label", "button", "toggle", "textarea" included, any case);
  /// null when there is none.
  const GUIStyle* FindStyle(std::string_view name) const;
  /// As FindStyle, but a missing style logs once and reads as GUIStyle::none().
  const GUIStyle& GetStyle(std::string_view name) const;

  /// The built-in look (grey rounded buttons, translucent boxes, white text).
  static const GUISkin& Default();

  static void Reflect(TypeBuilder<GUISkin>& t);
};

template <>
struct AssetTraits<GUISkin> {
  static constexpr const char* name = "GUISkin";
  static const GUISkin* Find(std::string_view n);
};

enum class EventType : int { Layout, Repaint, MouseDown, MouseUp, Used };

/// The event that the running GUI pass handles.
class Event {
public:
  EventType type = EventType::Layout;
  /// The pointer in the current GUI space (through the inverse of the matrix and the open groups); read
  /// afresh from Event::current() after changing the matrix.
  Vector2 mousePosition{0, 0};
  int button = 0;

  /// Marks the event handled: later controls of this pass see `Used`.
  void Use() { type = EventType::Used; }
  static Event& current();
};

enum class ScaleMode : int { StretchToFill, ScaleAndCrop, ScaleToFit };

namespace GUI {
/// Skin for the controls that take no explicit style; null (the start of every OnGUI) is the default skin.
extern const GUISkin* skin;
/// Tint of everything drawn, of text and content only, and of backgrounds only.
extern Color color, contentColor, backgroundColor;
/// Transform from GUI space to screen pixels (identity at the start of every OnGUI).
extern Matrix4 matrix;

void Label(Rect position, std::string_view text);
void Label(Rect position, std::string_view text, const GUIStyle& style);
void Label(Rect position, std::string_view text, std::string_view styleName);
void Label(Rect position, const Texture* image);
void Label(Rect position, const Texture* image, const GUIStyle& style);

bool Button(Rect position, std::string_view text);
bool Button(Rect position, std::string_view text, const GUIStyle& style);
/// A button in the skin's style of that name.
bool Button(Rect position, std::string_view text, std::string_view styleName);
bool Button(Rect position, const Texture* image);
bool Button(Rect position, const Texture* image, const GUIStyle& style);

void Box(Rect position, std::string_view text);
void Box(Rect position, std::string_view text, const GUIStyle& style);

/// Returns the new state: flipped in the pass that completes a click on it.
bool Toggle(Rect position, bool value, std::string_view text);
bool Toggle(Rect position, bool value, std::string_view text, const GUIStyle& style);

/// A block of wrapped text on the text-area background (display only).
void TextArea(Rect position, std::string_view text);
void TextArea(Rect position, std::string_view text, const GUIStyle& style);

/// Draws a texture tinted by `color`; a negative width or height mirrors it.
void DrawTexture(Rect position, const Texture* image, ScaleMode mode = ScaleMode::StretchToFill);
/// Draws part of a texture (`uv` in 0 … 1, v from the top).
void DrawTextureWithTexCoords(Rect position, const Texture* image, Rect uv);

/// Offsets what follows by the group's corner and clips it to the group; groups nest.
void BeginGroup(Rect position);
void EndGroup();
}  // namespace GUI

namespace GUIUtility {
/// Rotates the GUI by `angle` degrees (clockwise on screen) about `pivot` (GUI coordinates).
void RotateAroundPivot(float angle, Vector2 pivot);
void ScaleAroundPivot(Vector2 scale, Vector2 pivot);
/// GUI coordinates ↔ screen pixels through the matrix and groups.
Vector2 GUIToScreenPoint(Vector2 guiPoint);
Vector2 ScreenToGUIPoint(Vector2 screenPoint);
}  // namespace GUIUtility
