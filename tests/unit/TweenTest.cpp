#include <algorithm>

#include "EngineFixture.h"
#include "platform/Describe.h"
#include "platform/Tween.h"

namespace {

/// Receives tween callbacks by name.
class TweenProbe : public Component {
public:
  std::vector<float> values;
  std::vector<long> doneFrames;
  int chained = 0;
  void OnValue(float v) { values.push_back(v); }
  void Done() { doneFrames.push_back(Time::frameCount()); }
  void Chain() {
    ++chained;
    Tween::ScaleTo(&gameObject(), Vector3(2), 7 / 64.f).onComplete("Done");  // seven frames of 1/64 s
  }
  void Vanish() { Destroy(&gameObject()); }
  static void Reflect(TypeBuilder<TweenProbe>& t) {
    t.op("OnValue", &TweenProbe::OnValue).op("Done", &TweenProbe::Done).op("Chain", &TweenProbe::Chain).op("Vanish", &TweenProbe::Vanish);
  }
};

}  // namespace

class TweenTest : public EngineTest {
protected:
  GameObject* obj = nullptr;
  TweenProbe* probe = nullptr;
  void SetUp() override {
    if (!TypeOf<TweenProbe>()) {
      RegisterClass<TweenProbe>("TweenProbe");
      Registry::Get().Finalize();
    }
    EngineTest::SetUp();
    // Start from an empty scene: the game's own objects would draw, tween and take presses too.
    for (const auto& o : scene().objects())
      if (!o->transform().parent()) Destroy(o.get());
    Frames(1);
    obj = scene().Create("Tweened");
    probe = obj->AddComponent<TweenProbe>();
    engine->AwakeAndStart(*probe);
  }
  void TearDown() override {
    Time::setTimeScale(1);
    EngineTest::TearDown();
  }
};

// Frames of 1/64 s add up exactly, so that the frame a tween ends in is known.
constexpr float kDt = 1.f / 64.f;

TEST_F(TweenTest, ValueTweenEasesOutMonotonicallyToTheExactEndThenCompletesOnce) {
  const long start = Time::frameCount();
  Tween::ValueTo(obj, -100, 75, 0.5f).onUpdate("OnValue").onComplete("Done");
  Frames(40, kDt);
  ASSERT_EQ(probe->values.size(), 32u);
  for (size_t i = 1; i < probe->values.size(); ++i) EXPECT_GT(probe->values[i], probe->values[i - 1]);
  EXPECT_EQ(probe->values.back(), 75.f);
  // Exponential ease-out: most of the way after a fifth of the time.
  EXPECT_GT(probe->values[5], -100 + 175 * 0.7f);
  ASSERT_EQ(probe->doneFrames.size(), 1u);
  EXPECT_EQ(probe->doneFrames[0], start + 32);
  EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(TweenTest, MoveAndScaleLandExactlyAfterTheirDelayInScaledTime) {
  obj->transform().setPosition(Vector3(1, 2, 3));
  Tween::MoveTo(obj, Vector3(10, -4, 0.25f), 1.f).ease(Ease::Linear);
  Tween::ScaleTo(obj, Vector3(0), 0.5f).delay(0.75f).onComplete("Done");
  Frames(48, kDt);  // the delay has just run out
  EXPECT_EQ(obj->transform().localScale(), Vector3(1));
  EXPECT_NEAR(obj->transform().position().x, 1 + 9 * 0.75f, 1e-4f);
  Frames(31, kDt);
  EXPECT_TRUE(probe->doneFrames.empty());
  EXPECT_GT(obj->transform().localScale().x, 0.f);
  Frames(1, kDt);
  EXPECT_EQ(obj->transform().localScale(), Vector3(0));
  EXPECT_EQ(obj->transform().position(), Vector3(10, -4, 0.25f));
  EXPECT_EQ(probe->doneFrames.size(), 1u);

  // Half the time scale, twice the frames.
  Time::setTimeScale(0.5f);
  Tween::ScaleTo(obj, Vector3(1), 0.5f).onComplete("Done");
  Frames(63, kDt);
  EXPECT_EQ(probe->doneFrames.size(), 1u);
  Frames(1, kDt);
  EXPECT_EQ(probe->doneFrames.size(), 2u);
  EXPECT_EQ(obj->transform().localScale(), Vector3(1));
}

TEST_F(TweenTest, ANewTweenOfTheSameKindReplacesTheRunningOne) {
  Tween::ScaleTo(obj, Vector3(1, 1, 1), 0.5f).onComplete("Chain");
  Tween::MoveTo(obj, Vector3(5, 0, 0), 0.2f);  // another kind runs beside it
  Frames(10);
  Tween::ScaleTo(obj, Vector3(0), 0.5f).onComplete("Done");
  EXPECT_EQ(Tween::Count(), 2u);
  Frames(40);
  EXPECT_EQ(probe->chained, 0);  // the replaced tween never completes
  EXPECT_EQ(probe->doneFrames.size(), 1u);
  EXPECT_EQ(obj->transform().localScale(), Vector3(0));
  EXPECT_EQ(obj->transform().position(), Vector3(5, 0, 0));
  // Value tweens on different objects are independent.
  GameObject* other = scene().Create("Other");
  Tween::ValueTo(obj, 0, 1, 0.125f).onUpdate("OnValue");
  Tween::ValueTo(other, 0, 1, 0.125f).onUpdate(obj, "OnValue");
  Frames(10, kDt);
  EXPECT_EQ(probe->values.size(), 16u);
  EXPECT_EQ(std::count(probe->values.begin(), probe->values.end(), 1.f), 2);
}

TEST_F(TweenTest, CompletionThatStartsAnotherTweenChains) {
  Tween::ValueTo(obj, 0, 1, 0.125f).onComplete("Chain");
  Frames(8, kDt);
  EXPECT_EQ(probe->chained, 1);
  EXPECT_EQ(Tween::Count(), 1u);  // the chained tween starts in the next frame
  Frames(6, kDt);
  EXPECT_EQ(Tween::Count(), 1u);
  Frames(1, kDt);
  EXPECT_EQ(obj->transform().localScale(), Vector3(2));
  EXPECT_EQ(probe->doneFrames.size(), 1u);
}

TEST_F(TweenTest, DestroyedObjectsEndTheirTweensSilently) {
  GameObject* icon = scene().Create("Icon");
  Tween::MoveTo(icon, Vector3(3, 3, 3), 1.5f).onComplete(obj, "Done");
  Tween::ScaleTo(icon, Vector3(0), 0.5f).delay(0.7f).onComplete(obj, "Done");
  Frames(10);
  Destroy(icon);
  Frames(120);
  EXPECT_TRUE(probe->doneFrames.empty());
  EXPECT_EQ(Tween::Count(), 0u);

  // A receiver that destroys the tweened object during an update ends the tween there.
  const Ref<TweenProbe> weak(probe);
  Tween::ValueTo(obj, 0, 1, 0.5f).onUpdate("Vanish").onComplete("Done");
  Frames(40);
  EXPECT_FALSE(weak);
  EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(TweenTest, RepeatedTweensEndedHandlesAndSceneChanges) {
  for (int round = 0; round < 3; ++round) {
    Tween::ValueTo(obj, 0, 1, 0.05f).onUpdate("OnValue").onComplete("Done");
    Tween::ScaleTo(obj, Vector3(1), 0.05f);
    Frames(5);
  }
  EXPECT_EQ(probe->doneFrames.size(), 3u);
  EXPECT_EQ(Tween::Count(), 0u);
  // Handles of ended tweens are inert.
  TweenHandle h = Tween::ValueTo(obj, 0, 1, 0.05f);
  Frames(5);
  EXPECT_FALSE(h.running());
  h.onComplete("Done").delay(3);
  Frames(5);
  EXPECT_EQ(probe->doneFrames.size(), 3u);
  // A scene change ends everything.
  Tween::ValueTo(obj, 0, 1, 5.f).onComplete("Done");
  ASSERT_TRUE(engine->LoadNow(3));
  EXPECT_EQ(Tween::Count(), 0u);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int e = int(Ease::Linear); e <= int(Ease::EaseOutBounce); ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(EaseValue(Ease(e), 0), 0.f);
    EXPECT_EQ(EaseValue(Ease(e), 1), 1.f);
    EXPECT_NEAR(EaseValue(Ease(e), 0.999f), 1.f, 0.02f);
  }
  EXPECT_NEAR(EaseValue(Ease::EaseOutExpo, 0.5f), 1 - std::pow(2.f, -5.f), 1e-3f);
}
