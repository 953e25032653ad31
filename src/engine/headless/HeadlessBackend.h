#pragma once
/// No window and no GL: frames of a fixed length run back to back. Tests, the console, benchmarks and the
/// autopilot soak run on it. Nothing draws its frames: unless a test asks to read it, the 2D draw list is
/// not recorded.
#include "engine/Engine.h"

class HeadlessBackend : public Backend {
public:
  bool PollInput() override { return true; }
  float FrameTime() override { return frameTime; }
  bool RecordsDrawList() const override { return recordDrawList; }
  float frameTime = 1.f / 60.f;
  bool recordDrawList = false;
};
