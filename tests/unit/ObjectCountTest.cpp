// The live object count that long-run checks read: destroyed objects stay counted until their memory goes.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/Object.h"

namespace {

class ObjectCountTest : public EngineTest {};

TEST_F(ObjectCountTest, AnObjectCountsUntilItsMemoryGoesAtTheEndOfTheFrame) {
  const size_t before = Object::LiveCount();
  GameObject* parent = scene().Create("Parent");
  GameObject* child = scene().Create("Child");
  child->transform().SetParent(&parent->transform());
  const size_t made = Object::LiveCount() - before;
  EXPECT_GE(made, 2u);
  Destroy(parent);
  EXPECT_EQ(Object::LiveCount(), before + made);
  Frames(1);
  EXPECT_EQ(Object::LiveCount(), before);  // the child went with its parent
  GameObject* again = scene().Create("Again");  // a reused slot counts once
  EXPECT_EQ(Object::LiveCount(), before + made / 2);
  Frames(2);  // frames that destroy nothing free nothing
  EXPECT_EQ(Object::LiveCount(), before + made / 2);
  Destroy(again);  // and the next destroyed object still goes at the end of its frame
  Frames(1);
  EXPECT_EQ(Object::LiveCount(), before);
}

}  // namespace
