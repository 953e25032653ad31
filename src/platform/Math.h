#pragma once
/// Vector, rotation and colour types of the game, with the handful of helpers every subsystem needs.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  ///< stored (w, x, y, z); components read as .x .y .z .w
using Matrix4 = glm::mat4;

/// Linear colour with channels in 0 … 1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  /// A colour given in 8-bit channels.
  static constexpr Color Bytes(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
  friend bool operator==(const Color&, const Color&) = default;
};

/// Axis-aligned rectangle: position of the top-left corner (GUI, y down) and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

namespace math {

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
/// A colour channel as a byte, rounded; NaN reads as 0.
inline uint8_t ChannelByte(float v) { return v > 0 ? uint8_t(std::min(v, 1.f) * 255.f + 0.5f) : 0; }
/// p + (q − p) × t with t clamped to [0, 1].
inline float Lerp(float p, float q, float t) { return p + (q - p) * Clamp01(t); }
inline Vector3 Lerp(Vector3 p, Vector3 q, float t) { return p + (q - p) * Clamp01(t); }
inline Color Lerp(Color p, Color q, float t) {
  t = Clamp01(t);
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}
/// Unit vector in the direction of v; the zero vector stays zero.
inline Vector3 Normalized(Vector3 v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vector3(0);
}
inline float Distance(Vector3 a, Vector3 b) { return glm::length(a - b); }

/// Rotation from Euler angles in degrees, applied about z, then x, then y (world axes).
Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler({x, y, z}); }
/// Euler angles in degrees (each in 0 … 360) of a rotation, inverse of Euler().
Vector3 EulerAngles(Quaternion q);
/// Rotation whose forward (+z) axis points along `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});
/// Spherical interpolation; t is clamped to [0, 1].
Quaternion Slerp(Quaternion a, Quaternion b, float t);
/// Rotation of `degrees` about `axis`.
Quaternion AngleAxis(float degrees, Vector3 axis);

}  // namespace math
