#pragma once
/// Tweens on scene objects: a value, a move (world position) or a scale, over a time in scaled game time,
/// after an optional delay, with an easing (exponential ease-out unless told otherwise), calling operations
/// by name on update (with the current value) and on completion.
///
///   Tween::ValueTo(pauseButton, -100, 75, 0.5f).onUpdate(worldObject, "TweenPauseToScreen");
///   Tween::ScaleTo(panel, Vector3(0), 0.5f).onComplete(hudObject, "OpenGameOverScreen");
///
/// Tweens advance once per frame after Update and the routines. A new tween of the same kind on the same
/// object replaces the running one; a tween whose object is destroyed ends without callbacks; the last
/// update lands exactly on the end value, and the completion runs once, after it. Scene changes end all.
/// Slots are pooled: starting tweens now and then allocates nothing once the pool has grown.
#include <cstdint>
#include <string_view>

#include "platform/Math.h"

class GameObject;

enum class Ease : uint8_t {
  Linear,
  EaseInQuad, EaseOutQuad, EaseInOutQuad,
  EaseInCubic, EaseOutCubic, EaseInOutCubic,
  EaseInSine, EaseOutSine, EaseInOutSine,
  EaseInExpo, EaseOutExpo, EaseInOutExpo,
  EaseOutBack, EaseOutBounce,
};

/// Eased fraction for a time fraction t in [0, 1] (exactly 0 at 0 and 1 at 1).
float EaseValue(Ease ease, float t);

/// Names a started tween; setting options on a tween that has ended does nothing.
class TweenHandle {
public:
  TweenHandle() = default;
  TweenHandle(uint32_t slot, uint32_t id) : slot_(slot), id_(id) {}

  TweenHandle& delay(float seconds);
  TweenHandle& ease(Ease e);
  /// Sends `operation` with the current float value to `receiver` (default: the tweened object) on every
  /// update of a value tween; a move or scale tween sends it with no argument.
  TweenHandle& onUpdate(GameObject* receiver, std::string_view operation);
  TweenHandle& onUpdate(std::string_view operation) { return onUpdate(nullptr, operation); }
  /// Sends `operation` (no argument) to `receiver` (default: the tweened object) once it has ended.
  TweenHandle& onComplete(GameObject* receiver, std::string_view operation);
  TweenHandle& onComplete(std::string_view operation) { return onComplete(nullptr, operation); }

  bool running() const;
  /// Ends the tween where it is, without callbacks.
  void Cancel();

private:
  uint32_t slot_ = 0, id_ = 0;
};

namespace Tween {
TweenHandle ValueTo(GameObject* target, float from, float to, float time);
TweenHandle MoveTo(GameObject* target, Vector3 worldPosition, float time);
TweenHandle ScaleTo(GameObject* target, Vector3 localScale, float time);

/// Ends every tween on `target` without callbacks.
void Stop(GameObject* target);
/// Tweens in flight (delays included).
size_t Count();

// The frame loop's part.
/// Advances every tween by `dt` seconds of scaled game time.
void Advance(float dt);
/// Ends every tween without callbacks (scene change).
void Clear();
}  // namespace Tween
