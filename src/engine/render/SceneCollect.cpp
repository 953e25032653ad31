// The renderer's pass over the scene: lights, draws of meshes and sprites, emitters and texts.
#include <algorithm>

#include "engine/render/GlRenderer.h"
#include "engine/render/Shaders.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "platform/Texture.h"

namespace {
// Drops alpha; an intensity above 1 can push channels past 1.
Vector3 Rgb(Color c, float k) { return {c.r * k, c.g * k, c.b * k}; }
}  // namespace

// The plane normals point into the view, so at a signed distance of −3 a radius of 2 is outside
// and a radius of 4 is not. A sphere near a corner may pass though unseen, which costs a draw but
// loses nothing. frame_.viewProj must be set before Collect runs.
bool GlRenderer::OutsideView(Vector3 center, float radius) const {
  const Matrix4& m = frame_.viewProj;
  // Planes of the clip volume in world space (rows of the matrix combined).
  const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  const Vector4 planes[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (const Vector4& p : planes) {
    const float len = glm::length(Vector3(p));
    if (len > 0 && (glm::dot(Vector3(p), center) + p.w) / len < -radius) return true;
  }
  return false;
}

void GlRenderer::AddMeshDraw(const Mesh* mesh, const Material& mat, const Matrix4& model, Color tint, bool layered,
                             int order) {
  // Comes before culling because the bounds are kept with the buffers, so an unseen mesh is
  // uploaded too. The reference below points into the cache's vector: make no other MeshSlot call
  // while it is in use.
  const int slot = cache_.MeshSlot(mesh);
  const GpuCache::MeshBuffers& g = cache_.mesh(slot);
  if (g.count == 0) return;
  // Cull by the bounding sphere against the view volume.
  const Vector3 center = Vector3(model * Vector4(g.center, 1));
  const float stage = RenderSettings::state().stageHalfWidth;
  // Tests the object's origin, not its bounds; a half width of 0 turns this off.
  if (stage > 0 && std::abs(model[3].x) > stage) {
    ++stats_.culled;
    return;
  }
  // The largest axis scale stretches the sphere: (1, 3, 1) turns a radius of 2 into 6.
  const float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
  const float radius = g.radius * scale;
  // Must precede OutsideView, whose comparisons fail on NaN and would let the mesh through as
  // visible.
  if (!std::isfinite(center.x + center.y + center.z + radius)) return;  // a broken pose draws nothing
  if (OutsideView(center, radius)) {
    ++stats_.culled;
    return;
  }

  const std::string& s = mat.shader;
  const bool transparent = s == "Transparent" || s == "Sprite";
  DrawItem it;
  // The program is picked once the frame's lights are known (ResolvePrograms).
  it.kind = s == "Unlit" || s == "Sprite" ? kUnlit : s == "BumpedSpecular" ? kSpecular : s == "BumpedDiffuse" ? kBumped : kDiffuse;
  const Material::Slot* main = mat.FindSlot("_MainTex");
  const Material::Slot* bump = mat.FindSlot("_BumpMap");
  // A missing texture yields the cache's white one, which ResolvePrograms compares against when it
  // picks the program.
  it.tex0 = cache_.TextureName(main ? main->texture : nullptr, true);
  it.repeat0 = main && ((main->texture && main->texture->repeat) || main->offset != Vector2(0) || main->scale != Vector2(1));
  if (main) it.mainST = {main->scale.x, main->scale.y, main->offset.x, main->offset.y};
  if (it.kind == kBumped || it.kind == kSpecular) {
    if (bump && bump->texture) {
      it.tex1 = cache_.TextureName(bump->texture, true);
      it.repeat1 = bump->texture->repeat || bump->offset != Vector2(0) || bump->scale != Vector2(1);
      it.bumpST = {bump->scale.x, bump->scale.y, bump->offset.x, bump->offset.y};
    } else {
      it.tex1 = cache_.flatNormal();
    }
  }
  it.color = Color(mat.color.r * tint.r, mat.color.g * tint.g, mat.color.b * tint.b, mat.color.a * tint.a);
  it.reflect = mat.GetColor("_ReflectColor");
  it.mesh = slot;
  it.model = model;
  const glm::mat3 m3(model);
  const float det = glm::determinant(m3);
  // The inverse transpose keeps normals perpendicular under uneven scale. A matrix squashed flat
  // has no usable inverse, so it stands in for itself.
  it.normalMat = std::abs(det) > 1e-12f ? glm::transpose(glm::inverse(m3)) : m3;
  it.flip = det < 0;
  it.twoSided = transparent;
  it.order = order;
  // Transparent: far to near by centre. Opaque: near to far by the far side of the bounds, so that
  // large surfaces (road, ground) come after what stands on them and the depth test spares their pixels.
  const float distance = glm::length(center - frame_.camPos);
  // A road centred 5 away with radius 100 gets 105, a car 20 away with radius 2 gets 22, so the
  // car sorts nearer.
  it.depth = transparent ? distance : distance + radius;
  if (layered) {
    layered_.push_back(it);
  } else if (transparent) {
    blended_.push_back(it);
  } else {
    opaque_.push_back(it);
    // Blended surfaces never reach this point, since the sky shows through them; layered ones are
    // left out too.
    if (g.flat) {
      FlatQuad world;
      for (size_t i = 0; i < 4; ++i) world[i] = Vector3(model * Vector4(g.cover[i], 1));
      sky_.cover().Add(world, it.flip);
    }
  }
}

void GlRenderer::CollectLight(const Light& l, const Transform& at, const Camera& cam, float& sunStrength) {
  if (l.intensity <= 0) return;
  if (l.type == "Point") {
    PointLight p;
    p.position = at.position();
    p.range = std::max(l.range, 1e-3f);
    p.color = Rgb(l.color, l.intensity);
    p.distance = math::Distance(p.position, frame_.camPos);
    // Keeps a light whose reach comes nearer than the far plane: with the plane at 100 and a range
    // of 30, one 120 away stays (90) and one 140 away goes (110).
    if (p.distance - p.range < cam.farClipPlane) frame_.points.push_back(p);
  } else if (l.intensity > sunStrength) {
    // Every type other than "Point" competes to be the one sun. The strict comparison keeps the
    // first of equally strong lights.
    sunStrength = l.intensity;
    frame_.sunColor = Rgb(l.color, l.intensity);
    frame_.sunDir = -math::Normalized(at.forward());
  }
}

void GlRenderer::AddSpriteDraw(const SpriteRenderer& sr, const Matrix4& model) {
  const Sprite& sp = *sr.sprite;
  const Vector2 size = sp.worldSize();
  Material& m = spriteMaterial_;  // reused: its slots stay allocated
  m.shader = "Sprite";
  m.color = sr.material.color;
  m.SetTexture("_MainTex", sp.texture);
  // The material is shared between sprites, so without this reset a sprite with no usable rect
  // would inherit the previous one's cut-out.
  m.SetTextureScale("_MainTex", {1, 1});
  m.SetTextureOffset("_MainTex", {0, 0});
  if (sp.texture && sp.rect.width > 0 && sp.rect.height > 0) {
    const float tw = float(sp.texture->width()), th = float(sp.texture->height());
    // Turns the pixel rect into texture fractions: 64 × 32 at (128, 0) in a 256 × 128 texture
    // gives scale (0.25, 0.25) and offset (0.5, 0).
    m.SetTextureScale("_MainTex", {sp.rect.width / tw, sp.rect.height / th});
    m.SetTextureOffset("_MainTex", {sp.rect.x / tw, sp.rect.y / th});
  }
  AddMeshDraw(cache_.spriteQuad(), m, model * glm::scale(Matrix4(1), Vector3(size, 1)), sr.color,
              sr.sortingLayerName != "Default", sr.sortingOrder);
}

void GlRenderer::CollectObject(GameObject& go, const Camera& cam, float& sunStrength) {
  static const TypeInfo* tMesh = TypeOf<MeshRenderer>();
  static const TypeInfo* tSprite = TypeOf<SpriteRenderer>();
  static const TypeInfo* tLight = TypeOf<Light>();
  static const TypeInfo* tParticles = TypeOf<ParticleSystem>();
  static const TypeInfo* tAnimator = TypeOf<Animator>();
  static const TypeInfo* tText = TypeOf<TextMesh>();
  MeshRenderer* mr = nullptr;
  SpriteRenderer* sr = nullptr;
  Animator* anim = nullptr;
  TextMesh* text = nullptr;
  for (const auto& cp : go.components()) {
    Component* c = cp.get();
    if (!c->alive() || !c->enabled) continue;
    const TypeInfo* t = c->type();
    // Gathered first and drawn after the loop, because an Animator may stand behind the renderer
    // it poses. Of several renderers of one kind the last wins, while each emitter and light
    // counts.
    if (t->IsA(tMesh)) mr = static_cast<MeshRenderer*>(c);
    else if (t->IsA(tSprite)) sr = static_cast<SpriteRenderer*>(c);
    else if (t->IsA(tAnimator)) anim = static_cast<Animator*>(c);
    else if (t->IsA(tText)) text = static_cast<TextMesh*>(c);
    else if (t->IsA(tParticles)) emitters_.push_back(static_cast<ParticleSystem*>(c));
    else if (t->IsA(tLight)) CollectLight(*static_cast<Light*>(c), go.transform(), cam, sunStrength);
  }
  if (!mr && !sr && !text) return;
  Matrix4 model = go.transform().localToWorld();
  // Multiplied on the right, the pose acts in the object's own space; it moves mesh, sprite and
  // text, but not lights or emitters.
  if (anim) model = model * anim->Pose();
  if (text && !text->text.empty()) {
    // 3D text takes the colour and the layer of a renderer beside it.
    MeshRenderer* tint = mr;
    // The loop above skipped disabled renderers, yet one of them can still lend its colour and
    // layer here.
    if (!tint)
      for (const auto& cp : go.components())
        if (auto* r = dynamic_cast<MeshRenderer*>(cp.get())) tint = r;
    texts_.push_back({text, model, tint ? tint->material.color : Color::White(),
                      tint && tint->sortingLayerName != "Default"});
  }
  if (mr && mr->mesh) {
    ++stats_.objects;
    AddMeshDraw(mr->mesh, mr->material, model, Color::White(), mr->sortingLayerName != "Default", mr->sortingOrder);
  }
  if (sr && sr->sprite) {
    ++stats_.objects;
    AddSpriteDraw(*sr, model);
  }
}

void GlRenderer::ResolvePrograms() {
  stats_.pointLights = int(frame_.points.size());
  const int variant = GlPrograms::VariantFor(int(frame_.points.size()));
  for (auto* list : {&opaque_, &blended_, &layered_})
    for (DrawItem& it : *list) it.program = programs_.Lit(it.kind, variant, it.tex0 != cache_.white());
  std::vector<PointLight>& points = frame_.points;
  // Brings the nearest kMaxPointLights to the front in order. The list is not cut, so its tail
  // holds farther lights unsorted and a reader must stop at the limit. Shorter lists keep scene
  // order.
  if (points.size() > size_t(shaders::kMaxPointLights))
    std::partial_sort(points.begin(), points.begin() + shaders::kMaxPointLights, points.end(),
                      [](const PointLight& a, const PointLight& b) { return a.distance < b.distance; });
}

// frame_.camPos must already be set, as depths and light distances use it. emitters_ and texts_
// hold plain pointers into the scene, good only while those components exist.
void GlRenderer::Collect(Scene& scene, const Camera& cam) {
  opaque_.clear();
  blended_.clear();
  layered_.clear();
  frame_.points.clear();
  emitters_.clear();
  texts_.clear();
  sky_.cover().Clear();
  frame_.sunColor = Vector3(0);
  // With no sun the colour stays black, but the direction is still of unit length.
  frame_.sunDir = Vector3(0, 1, 0);
  float sunStrength = -1;
  for (const auto& o : scene.objects()) {
    GameObject* go = o.get();
    if (go->alive() && go->activeInHierarchy()) CollectObject(*go, cam, sunStrength);
  }
  ResolvePrograms();
}
