#include "engine/render/RenderModule.h"
#include "engine/Engine.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/Primitives.h"
#include "engine/text/FreeTypeFace.h"
#include "platform/Rendering.h"

namespace {
/// Render settings belong to a scene: the next one starts from the defaults (and its RenderSettingsBlock).
/// The particles step with the frame's other clocks, whether or not anything draws them.
class RenderSettingsSystem : public System {
  const char* name() const override { return "render settings"; }
  void SceneUnloading(Scene&) override { RenderSettings::Reset(); }
  void SceneLoaded(Scene&) override { particles_.Reseed(); }
  void AfterUpdate(Scene& scene, float dt) override { particles_.Step(scene, dt); }
  ParticleSimulation particles_;
};
}  // namespace

void RegisterRenderTypes() {
  FontFace::SetOpener(OpenFreeTypeFace);
  DeclarePrimitives();
  RegisterClass<Material>("Material");
  RegisterClass<Renderer>("Renderer");
  RegisterClass<MeshRenderer>("MeshRenderer");
  RegisterClass<SpriteRenderer>("SpriteRenderer");
  RegisterClass<Light>("Light");
  RegisterClass<Camera>("Camera");
  RegisterClass<ParticleSystem>("ParticleSystem");
  RegisterClass<TextMesh>("TextMesh");
  RegisterClass<Animator>("Animator");
  RegisterClass<RenderSettingsBlock>("RenderSettings");
}

void InstallRender(Engine& engine) { engine.AddSystem(std::make_unique<RenderSettingsSystem>()); }
