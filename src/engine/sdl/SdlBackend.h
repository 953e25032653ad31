#pragma once
/// The desktop (and Android) backend: an SDL window with a GL context, the GL renderer, input mapping and
/// frame pacing. With SDL_VIDEODRIVER=offscreen it renders the same frames through EGL with no display.
///
/// Steering: the accelerometer when the device has one; otherwise the tilt stand-in (platform/SteerStandIn.h)
/// eased toward the Left/Right (A/D) keys, the left stick of a game controller, or the mouse's horizontal
/// position when the setting "input.steer" is "mouse". "input.tilt_sensitivity" scales the sideways tilt.
/// Crashes, busts and life tokens rumble the gamepad or vibrate the phone (platform/Haptics.h).
/// Escape, the Android back key and the controller's Back button are the back key.
/// Frames are paced to 60 per second (by vsync on a 60 Hz display); "video.fps" changes the pace (0: as
/// fast as possible). Each frame stands for the real time it took (capped, see FrameClock), so the game
/// keeps its speed on a slow machine or a huge window; "video.fixed_dt" 1 makes every frame 1/60 s instead.
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/sdl/FrameClock.h"

class GlRenderer;
struct SDL_Window;
struct SDL_WindowEvent;
struct SDL_Keysym;
struct _SDL_GameController;
struct _SDL_Sensor;
struct _SDL_Haptic;
struct __GLsync;

class SdlBackend : public Backend {
public:
  struct Options {
    bool fullscreen = false;
    int width = 576, height = 768;
    std::string title = "Tilt Highway";
  };
  /// A whole-number setting within [lo, hi]; the fallback when it is missing or not a number.
  static int SettingInt(const char* key, int fallback, int lo, int hi);
  /// Opens the window and the GL context; null (with the reason) when there is no usable video device.
  static std::unique_ptr<SdlBackend> Create(const Options& options, std::string& error);
  ~SdlBackend() override;

  bool PollInput() override;
  float FrameTime() override { return frameTime_; }
  /// A script's `dt`: from now on every frame is that long, whatever the clock says.
  void SetFrameTime(float seconds) override { clock_ = FrameClock::Fixed(seconds); }
  void UseRealFrameTime() override { clock_ = FrameClock(false); }
  void SetScreenSize(int width, int height) override;
  void Draw(Scene& scene) override;
  void DrawGui(Scene& scene) override;
  void Present() override;
  void CaptureScreen(Texture& into) override;

  /// Called when the window loses the input focus (the game pauses).
  std::function<void()> onFocusLost;

  void SetFullscreen(bool on);
  bool fullscreen() const;
  int drawableWidth() const { return width_; }
  int drawableHeight() const { return height_; }
  /// Waits until the driver has finished every frame handed to it (benchmarks time whole frames with it).
  void FinishFrames();
  /// Milliseconds the last frame's drawing took, GPU work included when "video.stats" is set.
  double lastDrawMs() const { return lastDrawMs_; }

private:
  SdlBackend() = default;
  bool OpenWindow(const Options& options, std::string& error);
  void Configure();
  void UpdateSize();
  /// Makes the offscreen driver's drawing surface hold a window of this size (it keeps the size its window was
  /// made with: a bigger one takes a new window, on which the same GL context carries on).
  void HoldSurface(int width, int height);
  void UpdateTilt();
  void OpenController(int deviceIndex);
  void ReplaceController();  // the open pad went: take the next one there is
  void OnWindowEvent(const SDL_WindowEvent& e);
  void OnKey(const SDL_Keysym& key, bool down);
  void OnPointer(Vector2 at, bool down);  // a press or release of the mouse button or a finger
  /// A gamepad's rumble when one is open, else the device's own vibration (a phone's), if it has one.
  void PlayRumble(float strength, int milliseconds);
  void LimitFramesInFlight();
  void DropFences();
  Vector2 ToScreen(float windowX, float windowY) const;

  uint32_t subsystems_ = 0;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  _SDL_GameController* controller_ = nullptr;
  int controllerId_ = -1;
  _SDL_Sensor* accelerometer_ = nullptr;
  _SDL_Haptic* vibrator_ = nullptr;
  int width_ = 0, height_ = 0;        // drawable pixels
  int windowW_ = 0, windowH_ = 0;     // window coordinates (differ on high-DPI displays)
  bool offscreen_ = false;            // SDL's offscreen driver: no display
  int surfaceW_ = 0, surfaceH_ = 0;   // the size the window was made with (the offscreen surface's)
  int windowedW_ = 0, windowedH_ = 0; // the window's size before it went full screen
  bool vsyncPaced_ = false;
  double framePeriod_ = 1.0 / 60.0;
  uint64_t nextFrame_ = 0;
  FrameClock clock_;
  float frameTime_ = float(FrameClock::kNominal);  // the frame begun by the last PollInput
  float sensitivity_ = 1;
  bool mouseSteering_ = false;
  bool pointerInWindow_ = false;      // the mouse has moved over the window and not left it
  bool frameOpen_ = false;            // drawn but not yet presented
  __GLsync* fences_[2] = {};          // the last two presented frames, until the driver has done them
  int fenceSlot_ = 0;
  bool stats_ = false;
  uint64_t drawStart_ = 0;
  double lastDrawMs_ = 0, sumDrawMs_ = 0, cpuStart_ = 0, sumCpuMs_ = 0;
  int statFrames_ = 0;
};
