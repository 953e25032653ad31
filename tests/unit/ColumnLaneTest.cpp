// Where columns of collectibles lie, scene by scene, over many rolls.
#include <cmath>

#include "EngineFixture.h"
#include "collectibles/CoinGenerator.h"
#include "platform/Random.h"
#include "run/World.h"

class ColumnLaneTest : public EngineTest {
protected:
  /// Rolls `n` columns of the generator of class G in scene `index` and checks each lane.
  template <class G, class Check>
  void Roll(int index, int n, Check check) {
    ASSERT_TRUE(engine->LoadNow(index)) << engine->lastError();
    G* gen = nullptr;
    for (const auto& o : scene().objects())
      if (!gen) gen = o->GetComponent<G>();
    if (!gen) {  // a generator of the other kind, as a scene may also hold
      gen = scene().Create("ExtraGenerator")->AddComponent<G>();
      gen->TargetObject = FindObject("World");
      engine->AwakeAndStart(*gen);
    }
    ASSERT_NE(gen->TargetScript.get(), nullptr);
    Random::Seed(99);
    for (int i = 0; i < n; ++i) {
      gen->CoinStateTime = -1;
      gen->MoveCoin();
      check(gen->CoinRandomX);
      ASSERT_EQ(gen->TargetScript->CoinXPosition, gen->CoinRandomX);
      ASSERT_TRUE(gen->TargetScript->CoinReleased);
    }
  }
};

TEST_F(ColumnLaneTest, VoteColumnsOfThePoliticianNeverLieNearTheCentre) {
  int left = 0, right = 0;
  Roll<VoteGenerator>(7, 400, [&](float x) {
    ASSERT_GE(std::fabs(x), 0.5f);
    ASSERT_LE(std::fabs(x), 2.f);
    (x < 0 ? left : right) += 1;
  });
  EXPECT_GT(left, 150);  // both sides, about evenly
  EXPECT_GT(right, 150);
}

TEST_F(ColumnLaneTest, CoinColumnsSpanTheRoadElsewhereAndKeepTheSceneLaneInThePoliticiansLevel) {
  float lo = 9, hi = -9;
  Roll<CoinGenerator>(3, 400, [&](float x) {
    ASSERT_LE(std::fabs(x), 2.1f);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  });
  EXPECT_LT(lo, -1.9f);
  EXPECT_GT(hi, 1.9f);
  Roll<VoteGenerator>(5, 200, [](float x) { ASSERT_LE(std::fabs(x), 2.f); });
  Roll<CoinGenerator>(7, 50, [](float x) { ASSERT_EQ(x, 0.f); });
}
