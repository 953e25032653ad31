#include "EngineFixture.h"
#include "platform/Rendering.h"

namespace {

class ParticleTest : public EngineTest {
protected:
  ParticleSystem* Emitter(GameObject* go) {
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->kind = "Sparks";
    ps->rate = 60;
    ps->lifetime = 2;
    return ps;
  }
  static float OldestAge(const ParticleSystem& ps) {
    float oldest = 0;
    for (const Particle& p : ps.particles) oldest = std::max(oldest, p.age);
    return oldest;
  }
};

}  // namespace

// Headless there is no renderer: the frame itself ages, moves and emits the particles.
TEST_F(ParticleTest, EmittersRunInTheFrameWithoutARenderer) {
  ParticleSystem* ps = Emitter(scene().Create("Sparks"));
  Frames(30);
  EXPECT_GE(ps->particleCount(), 25);
  EXPECT_NEAR(OldestAge(*ps), 0.5f, 0.02f);
  // Stopped, the particles in flight live out their lifetimes and no new ones come.
  ps->Stop();
  Frames(60);
  EXPECT_GT(ps->particleCount(), 0);
  Frames(60);
  EXPECT_EQ(ps->particleCount(), 0);
}

// Switched off in any way, an emitter drops its particles: none come back, frozen, when it is switched on.
TEST_F(ParticleTest, ASwitchedOffEmitterKeepsNoParticlesForLater) {
  struct Case {
    const char* how;
    void (*off)(ParticleSystem&, GameObject& parent, bool on);
  };
  const Case cases[] = {
      {"object inactive", [](ParticleSystem& ps, GameObject&, bool on) { ps.gameObject().SetActive(on); }},
      {"parent inactive", [](ParticleSystem&, GameObject& parent, bool on) { parent.SetActive(on); }},
      {"emitter disabled", [](ParticleSystem& ps, GameObject&, bool on) { ps.enabled = on; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    GameObject* parent = scene().Create("Star");
    GameObject* go = scene().Create("Sparks");
    go->transform().SetParent(&parent->transform());
    ParticleSystem* ps = Emitter(go);
    Frames(30);
    ASSERT_GT(ps->particleCount(), 0);
    c.off(*ps, *parent, false);
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 0);
    Frames(30);  // well within the old particles' lifetimes
    c.off(*ps, *parent, true);
    Frames(1);
    EXPECT_LE(ps->particleCount(), 2);
    EXPECT_LE(OldestAge(*ps), 1.f / 60.f + 1e-4f);
    Destroy(parent);
  }
}
