/*
 * Holds the plain state that drawing reads and registers its fields for reflection. Materials keep
 * textures and colours in short lists searched by name. The camera's point conversions all go
 * through projectionMatrix and worldToCameraMatrix, with the size taken from Screen, so a change
 * to either matrix moves picking rays and projected points together. Animators turn a phase into a
 * local pose, and a scene's RenderSettingsBlock copies its values into the one shared
 * RenderSettings state when it awakes.
 */
#include "platform/Rendering.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Assets.h"
#include "platform/Font.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Time.h"

// ---------------------------------------------------------------- Material

const Material::Slot* Material::FindSlot(std::string_view name) const {
  // The result points into slots_, so it holds only until a slot is added or the list is replaced
  // by CopyFrom.
  for (const Slot& s : slots_)
    if (s.name == name) return &s;
  return nullptr;
}

// Creates a missing slot with a null texture, offset 0 and scale 1, so setting only an offset or
// scale also makes a slot, one without a texture. The reference is good for immediate use: the
// next new name may move the whole list.
Material::Slot& Material::SlotFor(std::string_view name) {
  for (Slot& s : slots_)
    if (s.name == name) return s;
  slots_.push_back(Slot{std::string(name)});
  return slots_.back();
}

const Texture* Material::GetTexture(std::string_view name) const {
  const Slot* s = FindSlot(name);
  return s ? s->texture : nullptr;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  const Slot* s = FindSlot(name);
  return s ? s->offset : Vector2(0);
}

// A missing slot reads as scale 1, the default of a new Slot, so the answer is the same before and
// after the slot is created. Zero would collapse the texture to a single point.
Vector2 Material::GetTextureScale(std::string_view name) const {
  const Slot* s = FindSlot(name);
  return s ? s->scale : Vector2(1);
}

void Material::SetColor(std::string_view name, Color c) {
  // "_Color" lives in the `color` member and is not put into colors_, so code that walks colors()
  // has to read `color` separately.
  if (name == "_Color") {
    color = c;
    return;
  }
  for (NamedColor& n : colors_)
    if (n.name == name) {
      n.value = c;
      return;
    }
  colors_.push_back(NamedColor{std::string(name), c});
}

Color Material::GetColor(std::string_view name) const {
  if (name == "_Color") return color;
  for (const NamedColor& n : colors_)
    if (n.name == name) return n.value;
  return Color::Black();
}

bool Material::HasColor(std::string_view name) const {
  if (name == "_Color") return true;
  for (const NamedColor& n : colors_)
    if (n.name == name) return true;
  return false;
}

// Replaces the slot and colour lists rather than merging them: entries that only this material had
// are gone. The lists are copies, so later edits stay separate, but the Texture objects they point
// to are shared.
void Material::CopyFrom(const Material& other) {
  if (&other == this) return;
  shader = other.shader;
  color = other.color;
  slots_ = other.slots_;
  colors_ = other.colors_;
}

void Material::Reflect(TypeBuilder<Material>& t) {
  using M = Material;
  // Library material first: scene files list fields by name and "asset" sorts before the others.
  t.property<const Material*>(
      "asset", [](M& m) -> const Material* { return Assets::Get().Find<Material>(m.name); },
      [](M& m, const Material* src) {
        // A null source leaves the material as it is. Because CopyFrom overwrites everything, an
        // "asset" written after other fields would wipe them out.
        if (src) m.CopyFrom(*src);
      });
  t.field("shader", &M::shader).field("color", &M::color);
  t.property<const Texture*>("mainTex", [](M& m) { return m.GetTexture("_MainTex"); },
                             [](M& m, const Texture* tex) { m.SetTexture("_MainTex", tex); });
  t.property<const Texture*>("bumpMap", [](M& m) { return m.GetTexture("_BumpMap"); },
                             [](M& m, const Texture* tex) { m.SetTexture("_BumpMap", tex); });
  t.property<Vector2>("mainTextureOffset", [](M& m) { return m.GetTextureOffset("_MainTex"); },
                      [](M& m, Vector2 v) { m.SetTextureOffset("_MainTex", v); });
  t.property<Vector2>("mainTextureScale", [](M& m) { return m.GetTextureScale("_MainTex"); },
                      [](M& m, Vector2 v) { m.SetTextureScale("_MainTex", v); });
  t.property<Vector2>("bumpMapOffset", [](M& m) { return m.GetTextureOffset("_BumpMap"); },
                      [](M& m, Vector2 v) { m.SetTextureOffset("_BumpMap", v); });
  t.property<Vector2>("bumpMapScale", [](M& m) { return m.GetTextureScale("_BumpMap"); },
                      [](M& m, Vector2 v) { m.SetTextureScale("_BumpMap", v); });
  t.property<Color>("reflectColor", [](M& m) { return m.GetColor("_ReflectColor"); },
                    [](M& m, Color c) { m.SetColor("_ReflectColor", c); });
  // Falls back to the main colour, where GetColor alone would report black. HasColor is what tells
  // an unset top colour from one deliberately set to black.
  t.property<Color>("topColor", [](M& m) { return m.HasColor("_TopColor") ? m.GetColor("_TopColor") : m.color; },
                    [](M& m, Color c) { m.SetColor("_TopColor", c); });
  t.property<Color>("horizonColor", [](M& m) { return m.GetColor("_HorizonColor"); },
                    [](M& m, Color c) { m.SetColor("_HorizonColor", c); });
  t.property<Color>("groundColor", [](M& m) { return m.GetColor("_GroundColor"); },
                    [](M& m, Color c) { m.SetColor("_GroundColor", c); });
}

const Material* AssetTraits<Material>::Find(std::string_view n) { return Assets::Get().Find<Material>(n); }

// ---------------------------------------------------------------- renderers and lights

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
  // `enabled` is inherited, so &Renderer::enabled would have the type of a pointer to a member of
  // the base that declares it; the lambdas reach it through a Renderer.
  t.property<bool>("enabled", [](Renderer& r) { return r.enabled; }, [](Renderer& r, bool on) { r.enabled = on; });
  t.field("material", &Renderer::material)
      .field("sortingLayerName", &Renderer::sortingLayerName)
      .field("sortingOrder", &Renderer::sortingOrder);
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) { t.base<Renderer>().field("mesh", &MeshRenderer::mesh); }

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
  t.base<Renderer>().field("sprite", &SpriteRenderer::sprite).field("color", &SpriteRenderer::color);
}

void Light::Reflect(TypeBuilder<Light>& t) {
  t.property<bool>("enabled", [](Light& l) { return l.enabled; }, [](Light& l, bool on) { l.enabled = on; });
  // Scene files name the class under "type", so there the kind of light goes under "lightType".
  t.field("type", &Light::type).field("lightType", &Light::type).field("color", &Light::color).field("intensity", &Light::intensity).field("range", &Light::range);
}

// ---------------------------------------------------------------- camera

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }

Matrix4 Camera::projectionMatrix() const {
  // Both planes are forced into a usable order, since a perspective matrix needs a near plane
  // above zero and both kinds divide by f − n. With near and far both 0.3, far becomes 0.301.
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    // orthographicSize is half the height: 5 at an aspect of 0.75 shows 10 units in height and 7.5
    // in width.
    const float h = orthographicSize, w = h * aspect();
    return glm::ortho(-w, w, -h, h, n, f);
  }
  // At 180 degrees the tangent of the half angle would have no finite value, hence the upper limit
  // of 179.
  float fov = math::Clamp(fieldOfView, 0.01f, 179.f) * math::kDegToRad;
  // The scenes are framed for a 3:4 portrait screen: a taller one (a phone) keeps that width of view and
  // sees more above and below, rather than losing the road's edges and the car on them.
  const float a = aspect();
  // Width of view is proportional to tan(fov / 2) × aspect, so the tangent grows by kWidestAspect
  // / a to keep it constant. With kWidestAspect at 0.75, a field of 60° and an aspect of 0.5, tan
  // 30° = 0.577 becomes 0.866 and the field about 81.8°; 0.866 × 0.5 equals 0.577 × 0.75. Where
  // the 179° cap applies, the width is no longer kept. Wider screens use the vertical field
  // unchanged.
  if (a < Screen::kWidestAspect)
    fov = std::min(2.f * std::atan(std::tan(fov * 0.5f) * Screen::kWidestAspect / a), 179.f * math::kDegToRad);
  return glm::perspective(fov, a, n, f);
}

Matrix4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Rigid pose only: scale on a camera object must not distort the view.
  const Matrix4 pose = glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation());
  // The inverse pose gives coordinates with +z ahead; the scale then negates z, so a point 5 units
  // in front ends at z = −5. This flip also mirrors handedness, on which the winding of front
  // faces depends.
  return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(pose);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
  const Vector4 clip = projectionMatrix() * view;
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  return {v.x * float(Screen::width()), v.y * float(Screen::height()), v.z};
}

// Inverse of ViewportToScreenPoint: on a screen 1080 pixels wide, x = 540 gives 0.5. z is a
// distance, not a pixel count, and passes through unscaled. The screen size must not be zero.
Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  return {s.x / float(Screen::width()), s.y / float(Screen::height()), s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  // The point at distance v.z in front of the camera, on the line through the viewport point.
  const Matrix4 invProj = glm::inverse(projectionMatrix());
  // Undoes the 0 … 1 mapping (0.5 becomes 0) and takes z = −1, the near plane in GL clip space.
  const Vector4 nearView = invProj * Vector4(v.x * 2 - 1, v.y * 2 - 1, -1, 1);
  Vector3 p = Vector3(nearView) / nearView.w;  // on the near plane, view space (looking down −z)
  Vector3 view;
  if (orthographic) {
    // Orthographic sight lines are parallel, so x and y stay the same at every depth.
    view = Vector3(p.x, p.y, -v.z);
  } else {
    // Stretches the near-plane point along its line from the eye until its depth is v.z. With p.z
    // = −0.3 and v.z = 3, k is 10 and the point lands at z = −3. A v.z of 0 gives the camera's own
    // position whatever x and y are.
    const float k = p.z != 0 ? -v.z / p.z : 0.f;
    view = p * k;
  }
  return Vector3(glm::inverse(worldToCameraMatrix()) * Vector4(view, 1));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
  // The floor of 1e-4 matches the one in projectionMatrix, so the ray starts on the near plane
  // actually used; v.z is ignored. Taking the direction from two depths serves both projections:
  // the rays fan out in perspective and run parallel in orthographic.
  const Vector3 a = ViewportToWorldPoint({v.x, v.y, std::max(nearClipPlane, 1e-4f)});
  const Vector3 b = ViewportToWorldPoint({v.x, v.y, std::max(nearClipPlane, 1e-4f) + 1});
  return {a, math::Normalized(b - a)};
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

// A MainCamera() object without an enabled Camera does not end the search: the scene's objects are
// then tried in their list order, skipping dead and inactive ones. The result is null when none
// qualifies, so callers must check it.
Camera* Camera::main() {
  if (GameObject* go = MainCamera())
    if (Camera* c = go->GetComponent<Camera>(); c && c->enabled) return c;
  for (const auto& o : Scenes::Active().objects()) {
    if (!o->alive() || !o->activeInHierarchy()) continue;
    if (Camera* c = o->GetComponent<Camera>(); c && c->enabled) return c;
  }
  return nullptr;
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("clearFlags", &Camera::clearFlags);
  // Read-only because it is computed from the screen size at each call and has no stored value to
  // write.
  t.readonly<float>("aspect", [](Camera& c) { return c.aspect(); });
}

// ---------------------------------------------------------------- particles, text, animators

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  using P = ParticleSystem;
  t.field("kind", &P::kind)
      .field("rate", &P::rate)
      .field("startColor", &P::startColor)
      .field("startSize", &P::startSize)
      .field("startSpeed", &P::startSpeed)
      .field("lifetime", &P::lifetime)
      .field("shapeSize", &P::shapeSize)
      .field("maxParticles", &P::maxParticles)
      .field("playOnAwake", &P::playOnAwake);
  // The play state can be read here but changed only through the Play and Stop operations below or
  // by playOnAwake, which counts until one of them has been called.
  t.readonly<bool>("isPlaying", [](P& p) { return p.isPlaying(); });
  t.readonly<bool>("isStopped", [](P& p) { return p.isStopped(); });
  t.readonly<int>("particleCount", [](P& p) { return p.particleCount(); });
  t.op("Play", &P::Play).op("Stop", &P::Stop).op("Clear", &P::Clear);
}

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
  t.field("text", &TextMesh::text)
      .field("fontSize", &TextMesh::fontSize)
      .field("characterSize", &TextMesh::characterSize)
      .field("color", &TextMesh::color)
      .field("anchor", &TextMesh::anchor)
      .field("alignment", &TextMesh::alignment)
      .field("outlineColor", &TextMesh::outlineColor)
      .field("font", &TextMesh::font);
}

// One unit of phase is a full turn: 0.25 rotates "Wheels" a quarter turn about x, and lifts "Bob"
// by its whole amplitude. Update wraps the phase at 1024, a whole number of turns, so the pose
// does not jump there. A kind not listed here gets the identity and stays still.
Matrix4 Animator::Pose() const {
  if (kind == "Wheels") return glm::rotate(Matrix4(1), phase * 6.2831853f, Vector3(1, 0, 0));
  if (kind == "Spin") return glm::rotate(Matrix4(1), phase * 6.2831853f, Vector3(0, 1, 0));
  if (kind == "Bob") return glm::translate(Matrix4(1), Vector3(0, std::sin(phase * 6.2831853f) * amplitude, 0));
  return Matrix4(1);
}

// Advanced as a tick so that a disabled animator (or one on an inactive object) holds its pose.
void Animator::Update() { phase = std::fmod(phase + speed * Time::deltaTime(), 1024.f); }

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.property<bool>("enabled", [](Animator& a) { return a.enabled; }, [](Animator& a, bool on) { a.enabled = on; });
  t.field("kind", &Animator::kind).field("speed", &Animator::speed).field("amplitude", &Animator::amplitude).field("phase", &Animator::phase);
}

// ---------------------------------------------------------------- render settings

namespace RenderSettings {
State& state() {
  static State s;
  return s;
}
// Assigns into the existing object, so references obtained earlier from state() stay valid and see
// the defaults.
void Reset() { state() = State(); }
}  // namespace RenderSettings

// Copies once, so later edits to the block do not reach the shared state. Every setting is
// written, including those the scene left at their defaults: with several blocks, the last to
// awake decides all of them. A new setting has to be added to State, to the block, here and in
// Reflect.
void RenderSettingsBlock::Awake() {
  RenderSettings::State& s = RenderSettings::state();
  s.skybox = skybox;
  s.ambientLight = ambientLight;
  s.fog = fog;
  s.fogColor = fogColor;
  s.fogMode = fogMode;
  s.fogDensity = fogDensity;
  s.fogStartDistance = fogStartDistance;
  s.fogEndDistance = fogEndDistance;
  s.stageHalfWidth = stageHalfWidth;
}

// A field left out of the scene data keeps the block's member default. Those defaults repeat the
// ones in State and must be changed together, or an omitted field would apply a value different
// from that of a scene without a block.
void RenderSettingsBlock::Reflect(TypeBuilder<RenderSettingsBlock>& t) {
  using R = RenderSettingsBlock;
  t.field("skybox", &R::skybox)
      .field("ambientLight", &R::ambientLight)
      .field("fog", &R::fog)
      .field("fogColor", &R::fogColor)
      .field("fogMode", &R::fogMode)
      .field("fogDensity", &R::fogDensity)
      .field("fogStartDistance", &R::fogStartDistance)
      .field("fogEndDistance", &R::fogEndDistance)
      .field("stageHalfWidth", &R::stageHalfWidth);
}
