#include "EngineFixture.h"
#include "platform/Rendering.h"

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-5f) << "axis " << i;
}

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

// One step moves each kind's particles by its own rule, and every particle ages by the step.
TEST_F(ParticleTest, EachKindMovesItsParticlesByItsRule) {
  constexpr float dt = 1.f / 60.f;
  using Rule = void (*)(const Particle& before, const Particle& after, Vector3 origin);
  struct Case {
    const char* kind;
    Rule rule;
  };
  const Case cases[] = {
      {"Rain", [](const Particle& b, const Particle& a, Vector3) { ExpectNear(a.position, b.position + b.velocity * dt); }},
      {"Sparks",
       [](const Particle& b, const Particle& a, Vector3) {
         EXPECT_NEAR(a.velocity.y, b.velocity.y - 9.8f * dt, 1e-5f);
         ExpectNear(a.position, b.position + a.velocity * dt);
       }},
      {"Smoke",
       [](const Particle& b, const Particle& a, Vector3) {
         const Vector3 v = b.velocity * (1 - 0.8f * dt) + Vector3(0, 0.35f * dt, 0);
         ExpectNear(a.velocity, v);
         ExpectNear(a.position, b.position + v * dt);
       }},
      {"Halo", [](const Particle&, const Particle& a, Vector3 o) { ExpectNear(a.position, o + a.velocity * (a.age / a.lifetime)); }},
      {"Confetti",
       [](const Particle& b, const Particle& a, Vector3) {
         EXPECT_NEAR(a.spin, b.spin + dt * (4 + b.seed * 6), 1e-5f);
         ExpectNear(a.position, b.position + a.velocity * dt);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    GameObject* go = scene().Create(c.kind);
    go->transform().setPosition(Vector3(1, 2, 3));
    ParticleSystem* ps = Emitter(go);
    ps->kind = c.kind;
    ps->lifetime = 10;  // none is spent within the test
    Frames(10);
    ps->Stop();
    const std::vector<Particle> before = ps->particles;
    ASSERT_GE(before.size(), 5u);
    Frames(1, dt);
    ASSERT_EQ(ps->particles.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_NEAR(ps->particles[i].age, before[i].age + dt, 1e-6f);
      c.rule(before[i], ps->particles[i], Vector3(1, 2, 3));
    }
    Destroy(go);
  }
}
