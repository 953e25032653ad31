#pragma once
/// What game code sees of rendering: materials, renderers, lights, cameras, particle emitters, 3D text,
/// procedural animators and the scene-wide render settings. The GL renderer (engine/render) reads these;
/// the headless backend keeps them as plain state, so all of it works without a window.
///
/// Shader kinds of a material:
///   "Diffuse"         lit by the sun, point lights and ambient; "_MainTex" × color × vertex colour
///   "BumpedDiffuse"   as Diffuse, with the normal perturbed by "_BumpMap", a tangent-space normal map
///                     (rgb = xyz × 0.5 + 0.5, flat is (0.5, 0.5, 1); x along the texture's u, y along v)
///   "BumpedSpecular"  as BumpedDiffuse plus highlights and a glossy reflection tinted by "_ReflectColor"
///                     (black: dry; the wet road lerps it toward grey with alpha as gloss)
///   "Unlit"           "_MainTex" × color × vertex colour, no lighting, fogged
///   "Transparent"     as Diffuse, alpha blended and drawn after the opaque objects, far to near
///   "Sky"             the sky behind everything: a vertical gradient of "_GroundColor", "_HorizonColor"
///                     and "_TopColor" (color when unset); "_MainTex", when set, is wrapped around the
///                     horizon (u = heading, v = height above the horizon, 0 … 1) and multiplies the gradient
///
/// Meshes are drawn with back faces culled: triangles wind counter-clockwise as a viewer outside sees them
/// in the game's axes (x right, y up, z ahead), so cross(b − a, c − a) points into the mesh.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Describe.h"
#include "platform/Math.h"
#include "platform/Texture.h"

class Mesh;
class Font;

class Material : public Asset {
public:
  std::string shader = "Diffuse";
  Color color = Color::White();

  struct Slot {
    std::string name;
    const Texture* texture = nullptr;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
  };
  struct NamedColor {
    std::string name;
    Color value;
  };

  void SetTexture(std::string_view name, const Texture* texture) { SlotFor(name).texture = texture; }
  const Texture* GetTexture(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vector2 offset) { SlotFor(name).offset = offset; }
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 scale) { SlotFor(name).scale = scale; }
  Vector2 GetTextureScale(std::string_view name) const;
  void SetColor(std::string_view name, Color c);
  /// A named colour; "_Color" is `color`; an unset name reads black.
  Color GetColor(std::string_view name) const;
  bool HasColor(std::string_view name) const;

  const Texture* mainTexture() const { return GetTexture("_MainTex"); }
  void setMainTexture(const Texture* t) { SetTexture("_MainTex", t); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void setMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }

  /// The slot of that name, or null when none was ever set.
  const Slot* FindSlot(std::string_view name) const;
  const std::vector<Slot>& slots() const { return slots_; }
  const std::vector<NamedColor>& colors() const { return colors_; }

  /// Takes over shader, colour, textures and named colours of another material (keeps the own name).
  void CopyFrom(const Material& other);

  static void Reflect(TypeBuilder<Material>& t);

private:
  Slot& SlotFor(std::string_view name);
  std::vector<Slot> slots_;
  std::vector<NamedColor> colors_;
};

template <>
struct AssetTraits<Material> {
  static constexpr const char* name = "Material";
  static const Material* Find(std::string_view n);
};

/// Base of everything that draws an object. `material` is the object's own instance: scene files fill it
/// inline ({"shader": …, "color": …, "mainTex": …}, "asset" copies a library material first).
class Renderer : public Component {
public:
  Material material;
  /// "Default" draws with the world; any other layer is drawn after it, on top.
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  virtual bool isSprite() const = 0;

  static void Reflect(TypeBuilder<Renderer>& t);
};

class MeshRenderer : public Renderer {
public:
  const Mesh* mesh = nullptr;
  bool isSprite() const override { return false; }
  static void Reflect(TypeBuilder<MeshRenderer>& t);
};

/// A flat picture in the object's x-y plane, centred on it, `sprite.worldSize()` large, unlit and blended.
class SpriteRenderer : public Renderer {
public:
  const Sprite* sprite = nullptr;
  Color color = Color::White();
  bool isSprite() const override { return true; }
  static void Reflect(TypeBuilder<SpriteRenderer>& t);
};

class Light : public Component {
public:
  /// "Directional" (shines along the object's forward axis) or "Point" (from the object's position);
  /// "lightType" in scene files.
  std::string type = "Directional";
  Color color = Color::White();
  float intensity = 1;
  float range = 10;
  static void Reflect(TypeBuilder<Light>& t);
};

struct Ray {
  Vector3 origin{0};
  Vector3 direction{0, 0, 1};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Looks along its object's forward (+z) axis with up +y. Screen points count pixels from the bottom-left
/// corner; viewport points run 0 … 1 over the screen; the z of both is the distance in front of the camera.
class Camera : public Component {
public:
  float fieldOfView = 60;  ///< vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  ///< half the visible height in world units
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  /// "Skybox" draws RenderSettings::skybox behind the scene (the background colour when there is none);
  /// "SolidColor" clears to the background colour.
  std::string clearFlags = "Skybox";

  float aspect() const;
  Matrix4 projectionMatrix() const;
  /// World to the camera's own axes with z flipped (toward the viewer), as GL expects.
  Matrix4 worldToCameraMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  /// The camera the game draws through: the one on "MainCamera", else the first enabled one.
  static Camera* main();

  static void Reflect(TypeBuilder<Camera>& t);
};

/// One live particle of an emitter (simulated by the engine's frame, in world space).
struct Particle {
  Vector3 position{0};
  Vector3 velocity{0};
  float age = 0, lifetime = 1, size = 0.1f, spin = 0, seed = 0;
  Color color = Color::White();
};

/// A particle emitter. Kinds: "Smoke" (soft puffs that grow, rise and fade), "Rain" (streaks falling through
/// the box `shapeSize` around the object), "Sparks" (bright fast bits under gravity), "Halo" (a glow that
/// pulses around the object), "Confetti" (tumbling coloured flakes). The engine steps it every frame while
/// its object is active; switched off (object inactive or emitter disabled) it drops its particles.
class ParticleSystem : public Component {
public:
  std::string kind = "Smoke";
  float rate = 10;  ///< particles emitted per second while playing
  Color startColor = Color::White();
  float startSize = 0.3f;
  float startSpeed = 1;
  float lifetime = 1.5f;
  Vector3 shapeSize{0.1f, 0.1f, 0.1f};  ///< emission box around the object
  int maxParticles = 1000;
  bool playOnAwake = true;

  bool isPlaying() const { return state_ < 0 ? playOnAwake : state_ == 1; }
  bool isStopped() const { return !isPlaying(); }
  void Play() { state_ = 1; }
  /// Stops emitting; the particles in flight live out their lifetimes.
  void Stop() { state_ = 0; }
  /// Drops the particles in flight.
  void Clear() {
    particles.clear();
    emitDebt = 0;
  }
  int particleCount() const { return int(particles.size()); }

  // Simulation state.
  std::vector<Particle> particles;
  float emitDebt = 0;

  static void Reflect(TypeBuilder<ParticleSystem>& t);

private:
  int8_t state_ = -1;  // −1: as playOnAwake says, until Play or Stop
};

/// Text standing in the 3D scene, in the object's x-y plane facing −z (toward a camera behind it).
/// Its size in world units is fontSize × characterSize / 10 per line; the colour is multiplied by the
/// material colour of a MeshRenderer on the same object, when there is one.
class TextMesh : public Component {
public:
  std::string text;
  int fontSize = 24;
  float characterSize = 0.1f;
  Color color = Color::White();
  /// "UpperLeft", "UpperCenter", …, "MiddleCenter", …, "LowerRight".
  std::string anchor = "MiddleCenter";
  /// "Left", "Center" or "Right": how the lines line up with each other.
  std::string alignment = "Center";
  const Font* font = nullptr;  ///< null: the default font
  /// A dark rim around the letters keeps them legible over a busy scene (alpha 0: none); it fades with the text.
  Color outlineColor = Color(0, 0, 0, 0);
  static void Reflect(TypeBuilder<TextMesh>& t);
};

/// A procedural animation of its object's mesh, applied at draw time (the transform is untouched):
/// "Wheels" turns it about its local x axis, "Spin" about its local y axis, "Bob" moves it up and down.
class Animator : public Component {
public:
  std::string kind = "Wheels";
  float speed = 1;         ///< playback speed
  float amplitude = 0.03f; ///< Bob height in world units
    float phase = 0;  ///< animation turns done so far
  /// Local pose offset for the current phase.
  Matrix4 Pose() const;
  void Update() override;
  static void Reflect(TypeBuilder<Animator>& t);
};

namespace RenderSettings {
struct State {
  const Material* skybox = nullptr;
  Color ambientLight{0.2f, 0.2f, 0.2f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  std::string fogMode = "ExponentialSquared";  ///< "Linear", "Exponential" or "ExponentialSquared"
  float fogDensity = 0.01f;
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  /// Objects whose centre lies farther than this from the centre line (|x|) are not drawn: what waits parked
  /// beside the stage stays out of sight. 0 draws everything.
  float stageHalfWidth = 0;
};
State& state();
inline const Material* skybox() { return state().skybox; }
inline void setSkybox(const Material* m) { state().skybox = m; }
inline Color ambientLight() { return state().ambientLight; }
inline void setAmbientLight(Color c) { state().ambientLight = c; }
inline bool fog() { return state().fog; }
inline void setFog(bool on) { state().fog = on; }
inline Color fogColor() { return state().fogColor; }
inline void setFogColor(Color c) { state().fogColor = c; }
/// Back to the defaults (a new scene starts from these, then its RenderSettingsBlock applies).
void Reset();
}  // namespace RenderSettings

/// The render settings of a scene, as scene data: put one on any object; its values apply when the scene
/// starts (later changes go through RenderSettings).
class RenderSettingsBlock : public Component {
public:
  const Material* skybox = nullptr;
  Color ambientLight{0.2f, 0.2f, 0.2f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  std::string fogMode = "ExponentialSquared";
  float fogDensity = 0.01f;
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  float stageHalfWidth = 0;
  void Awake() override;
  static void Reflect(TypeBuilder<RenderSettingsBlock>& t);
};
