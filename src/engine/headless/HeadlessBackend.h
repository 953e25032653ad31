#pragma once
/// No window and no GL: frames of a fixed length run back to back. Tests, the console, benchmarks and the
/// autopilot soak run on it. Nothing draws its frames: unless a test asks to read it, the 2D draw list is
/// not recorded.
#include "engine/Engine.h"
#include "platform/Input.h"

class HeadlessBackend : public Backend {
public:
  /// The console's desktop keys steer through the same stand-in as the window's.
  bool PollInput() override {
    Input::SteerFromDesktop({});
    return true;
  }
  float FrameTime() override { return frameTime; }
  void SetFrameTime(float seconds) override { frameTime = seconds; }
  bool RecordsDrawList() const override { return recordDrawList; }
  float frameTime = 1.f / 60.f;
  bool recordDrawList = false;
};
