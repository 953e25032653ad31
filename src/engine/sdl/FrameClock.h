#pragma once
/// Game time per window frame: the real time since the previous frame began, so that the game keeps its
/// speed when frames draw slower than the display; at most `kMaxStep`, so that a stall (a dragged window,
/// a slow disk) slows that one frame down instead of jumping the run ahead. A fixed clock gives every frame
/// 1/60 s, for rendered runs that must come out the same every time (tests, screenshots).
#include <algorithm>

class FrameClock {
public:
  static constexpr double kNominal = 1.0 / 60.0;
  static constexpr double kMaxStep = 0.1;

  explicit FrameClock(bool fixed = false) : fixed_(fixed) {}
  /// Every frame `seconds` long (a script's `dt`).
  static FrameClock Fixed(double seconds) {
    FrameClock c;
    c.fixed_ = true;
    c.step_ = seconds;
    return c;
  }
  bool fixed() const { return fixed_; }

  /// The length of the frame that begins at `nowSeconds` (any steady clock); the first frame is nominal.
  float Next(double nowSeconds) {
    if (fixed_) return float(step_);
    const double dt = started_ ? nowSeconds - last_ : kNominal;
    last_ = nowSeconds;
    started_ = true;
    return float(std::clamp(dt, 0.0, kMaxStep));
  }

private:
  bool fixed_;
  double step_ = kNominal;  // a fixed clock's frame
  bool started_ = false;
  double last_ = 0;
};
