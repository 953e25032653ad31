#pragma once
/// Frame time, game time and the time scale. The frame loop writes these; game code reads them.
namespace Time {
/// Seconds of scaled game time this frame took.
float deltaTime();
/// Scaled game time since the application started.
double time();
/// Scaled game time since the loaded scene started.
float timeSinceLevelLoad();
float timeScale();
void setTimeScale(float scale);
/// Length of a physics step.
inline constexpr float fixedDeltaTime = 0.02f;
/// Frames run since start.
long frameCount();

/// Written by the frame loop only.
struct State {
  float deltaTime = 0;
  double time = 0;
  double levelStart = 0;
  float timeScale = 1;
  long frameCount = 0;
};
State& state();
}  // namespace Time
