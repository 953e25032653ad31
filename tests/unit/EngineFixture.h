#pragma once
/// A loaded empty scene on a headless engine, with test classes registered.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/Scene.h"
#include "platform/Time.h"

class EngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterAllTypes();
    engine = std::make_unique<Engine>();
    InstallSystems(*engine);
    auto headless = std::make_unique<HeadlessBackend>();
    headless->recordDrawList = true;  // the tests read what the UI and the GUI passes draw
    engine->SetBackend(std::move(headless));
    ASSERT_TRUE(engine->LoadNow("EngineTest")) << engine->lastError();
  }
  void TearDown() override { engine.reset(); }
  Scene& scene() { return engine->scene(); }
  void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
  std::unique_ptr<Engine> engine;
};
