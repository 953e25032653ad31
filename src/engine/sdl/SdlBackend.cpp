#include "engine/sdl/SdlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>

#include "engine/DrawList.h"
#include "engine/render/GlRenderer.h"
#include "platform/Controls.h"
#include "platform/Haptics.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Texture.h"
#include "platform/Time.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
/// Mesa (its EGL loader and LLVM's shader compiler) keeps a few hundred bytes per context that it never
/// frees; the leak checker looks away while the window, the context and the shaders are made and torn
/// down. What our own code allocates in there is freed by the destructor, whose work stays checked.
#define TH_MESA_ALLOCATIONS __lsan::ScopedDisabler mesaAllocations
#else
#define TH_MESA_ALLOCATIONS
#endif

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

/// The desktop keys the game maps (Escape is the back key).
std::optional<Input::Key> MappedKey(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_LEFT: return Input::Key::Left;
    case SDL_SCANCODE_RIGHT: return Input::Key::Right;
    case SDL_SCANCODE_A: return Input::Key::A;
    case SDL_SCANCODE_D: return Input::Key::D;
    case SDL_SCANCODE_ESCAPE: return Input::Key::Escape;
    default: return std::nullopt;
  }
}

double Seconds(uint64_t ticks) { return double(ticks) / double(SDL_GetPerformanceFrequency()); }

/// CPU time of this thread (with LP_NUM_THREADS=0 llvmpipe rasterises here too: a load-proof measure).
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

/// A small procedural window icon: a road running into the distance under a warm sky.
SDL_Surface* MakeIcon() {
  const int n = 64;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      uint8_t* p = px + y * s->pitch + x * 4;
      const float u = (x + 0.5f) / n - 0.5f, v = (y + 0.5f) / n;
      float r, g, b;
      if (v < 0.45f) {  // sky, orange toward the horizon
        r = 0.35f + v * 1.4f;
        g = 0.55f + v * 0.5f;
        b = 0.95f - v * 0.9f;
      } else {
        const float half = (v - 0.45f) * 0.9f;  // road widens toward the bottom
        if (std::abs(u) < half) {
          r = g = b = 0.28f;
          if (std::abs(u) < 0.02f + half * 0.04f && int(v * 24) % 2 == 0) {
            r = g = 1;
            b = 0.35f;
          }
        } else {
          r = b = 0.3f;
          g = 0.7f;
        }
      }
      const float dx = u - 0.0f, dy = v - 0.3f;  // the sun
      if (dx * dx + dy * dy < 0.012f) {
        r = 1;
        g = 0.85f;
        b = 0.2f;
      }
      p[0] = uint8_t(std::min(r, 1.f) * 255);
      p[1] = uint8_t(std::min(g, 1.f) * 255);
      p[2] = uint8_t(std::min(b, 1.f) * 255);
      p[3] = 255;
    }
  return s;
}
}  // namespace

// A fraction is cut, not rounded: 59.94 becomes 59. NaN and infinity are turned away first because
// they have no int value, and the clamp is done in double so that a huge number is brought into
// range before the conversion.
int SdlBackend::SettingInt(const char* key, int fallback, int lo, int hi) {
  const double v = Settings::GetNumber(key, fallback);
  if (!std::isfinite(v)) return fallback;
  return int(std::clamp(v, double(lo), double(hi)));
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const Options& o, std::string& error) {
  TH_MESA_ALLOCATIONS;
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  if (!b->OpenWindow(o, error)) return nullptr;
  b->renderer_ = std::make_unique<GlRenderer>();
  if (!b->renderer_->Init(error)) {
    error = "the renderer cannot start: " + error;
    return nullptr;
  }
  b->Configure();
  if (o.fullscreen) b->SetFullscreen(true);
  return b;
}

bool SdlBackend::OpenWindow(const Options& o, std::string& error) {
  if (SDL_InitSubSystem(kSubsystems) == 0) {
    subsystems_ = kSubsystems;
  } else if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {  // controllers and sensors are optional
    subsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  } else {
    error = std::string("cannot open the video device: ") + SDL_GetError();
    return false;
  }

  // Fit the portrait window on smaller displays.
  int w = math::Clamp(o.width, 64, 8192), h = math::Clamp(o.height, 64, 8192);
  SDL_Rect usable;
  const char* driver = SDL_GetCurrentVideoDriver();
  offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;
  if (!offscreen_ && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h * 9 / 10) {
    const float k = float(usable.h) * 0.9f / float(h);
    w = int(float(w) * k);
    h = int(float(h) * k);
  }
  // A full-screen start opens the window at its windowed size first (see Create), the size it goes back to.
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;

  // GL 3.3 core on desktops; GLES 3.0 where that is all there is (phones).
  struct Attempt {
    int profile, major, minor;
  };
  const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
  for (const Attempt& a : attempts) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const int msaa = SettingInt("video.msaa", 0, 0, 16);
    if (msaa > 1) {
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::min(msaa, 8));
    }
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) continue;
    context_ = SDL_GL_CreateContext(window_);
    if (context_) break;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!window_ || !context_) {
    error = std::string("cannot open a GL 3.3 or GLES 3.0 window: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GetWindowSize(window_, &surfaceW_, &surfaceH_);
  if (SDL_Surface* icon = MakeIcon()) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
  return true;
}

void SdlBackend::Configure() {
  // Vsync paces the frames only on a 60 Hz display; otherwise the backend sleeps to the pace itself.
  const int fps = SettingInt("video.fps", 60, 0, 1000);
  framePeriod_ = fps > 0 ? 1.0 / fps : 0;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  const bool sixty = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate >= 59 &&
                     mode.refresh_rate <= 61;
  vsyncPaced_ = fps == 60 && sixty && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsyncPaced_) SDL_GL_SetSwapInterval(0);
  stats_ = Settings::GetNumber("video.stats", 0) != 0;
  clock_ = FrameClock(Settings::GetNumber("video.fixed_dt", 0) != 0);
  const float sensitivity = float(Settings::GetNumber("input.tilt_sensitivity", 1));
  sensitivity_ = std::isfinite(sensitivity) ? math::Clamp(sensitivity, 0.f, 10.f) : 1.f;
  mouseSteering_ = Settings::Get("input.steer") == "mouse";

  UpdateSize();
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) {
      OpenController(i);
      break;
    }
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      accelerometer_ = SDL_SensorOpen(i);
      break;
    }
  Input::state().tiltSensor = accelerometer_ != nullptr;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    subsystems_ |= SDL_INIT_HAPTIC;
    if (SDL_NumHaptics() > 0) vibrator_ = SDL_HapticOpen(0);
    if (vibrator_ && SDL_HapticRumbleInit(vibrator_) != 0) {
      SDL_HapticClose(vibrator_);
      vibrator_ = nullptr;
    }
  }
  Haptics::SetDevice([this](float strength, int ms) { PlayRumble(strength, ms); });
  nextFrame_ = SDL_GetPerformanceCounter();
}

void SdlBackend::PlayRumble(float strength, int milliseconds) {
  if (controller_) {
    const Uint16 level = Uint16(strength * 0xFFFF);
    if (SDL_GameControllerRumble(controller_, level, level, Uint32(milliseconds)) == 0) return;
  }
  if (vibrator_) SDL_HapticRumblePlay(vibrator_, strength, Uint32(milliseconds));
}

SdlBackend::~SdlBackend() {
  if (context_) SDL_GL_MakeCurrent(window_, context_);
  if (context_) DropFences();
  renderer_.reset();
  Haptics::SetDevice(nullptr);
  if (vibrator_) SDL_HapticClose(vibrator_);
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  if (controller_) SDL_GameControllerClose(controller_);
  TH_MESA_ALLOCATIONS;
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

void SdlBackend::UpdateSize() {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  SDL_GetWindowSize(window_, &windowW_, &windowH_);
  // A size of 0 would end up as a divisor in ToScreen or UpdateTilt, so each side is at least 1. A
  // missing window size takes the drawable's, which makes the scale 1.
  if (width_ < 1) width_ = 1;
  if (height_ < 1) height_ = 1;
  if (windowW_ < 1) windowW_ = width_;
  if (windowH_ < 1) windowH_ = height_;
  Screen::SetSize(width_, height_);
}

Vector2 SdlBackend::ToScreen(float x, float y) const {
  // Window points to drawable pixels, then into the safe area the game counts in.
  return Screen::WindowToScreenPoint({x * float(width_) / float(windowW_), y * float(height_) / float(windowH_)});
}

void SdlBackend::OpenController(int deviceIndex) {
  // SDL also announces controllers that were plugged in at startup, so this can be called for one
  // that Configure has already opened. The first controller stays in use until it is removed.
  if (controller_) return;
  controller_ = SDL_GameControllerOpen(deviceIndex);
  controllerId_ = controller_ ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) : -1;
}

void SdlBackend::SetScreenSize(int width, int height) {
  width = math::Clamp(width, 1, 8192);
  height = math::Clamp(height, 1, 8192);
  if (fullscreen()) SetFullscreen(false);
  HoldSurface(width, height);
  SDL_SetWindowSize(window_, width, height);
  UpdateSize();
}

void SdlBackend::HoldSurface(int width, int height) {
  if (!offscreen_ || (width <= surfaceW_ && height <= surfaceH_)) return;
  const Uint32 flags = SDL_GetWindowFlags(window_) & (SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Window* bigger = SDL_CreateWindow(SDL_GetWindowTitle(window_), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(width, surfaceW_), std::max(height, surfaceH_), flags);
  if (bigger && SDL_GL_MakeCurrent(bigger, context_) == 0) {
    SDL_DestroyWindow(window_);
    window_ = bigger;
    SDL_GetWindowSize(window_, &surfaceW_, &surfaceH_);
  } else if (bigger) {
    SDL_DestroyWindow(bigger);
    SDL_GL_MakeCurrent(window_, context_);
  }
}

void SdlBackend::SetFullscreen(bool on) {
  if (on == fullscreen()) return;
  if (on) {
    windowedW_ = windowW_;
    windowedH_ = windowH_;
    // Full screen takes the desktop's size; the drawing surface must hold it too.
    SDL_DisplayMode desktop;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop) == 0) HoldSurface(desktop.w, desktop.h);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    // With no window manager nothing gives the window its old size back: it takes it itself.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (windowedW_ > 0 && windowedH_ > 0 && (w != windowedW_ || h != windowedH_))
      SDL_SetWindowSize(window_, windowedW_, windowedH_);
  }
  UpdateSize();
}

bool SdlBackend::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool SdlBackend::PollInput() {
  // The frame begins here: its length is taken once, whoever asks for it later.
  frameTime_ = clock_.Next(Seconds(SDL_GetPerformanceCounter()));
  Input::State& in = Input::state();
  bool open = true;
  // A focused text field opens the on-screen keyboard where there is one.
  if (in.textWanted != bool(SDL_IsTextInputActive())) {
    if (in.textWanted) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        OnWindowEvent(e.window);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Keys act once a press; only Backspace repeats while held, in a text field.
        if (!e.key.repeat) OnKey(e.key.keysym, e.type == SDL_KEYDOWN);
        else if (e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE && in.textWanted) ++in.erased;
        break;
      case SDL_TEXTINPUT:
        if (in.textWanted && in.typed.size() < 256) in.typed += e.text.text;
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        in.pointer = ToScreen(float(e.motion.x), float(e.motion.y));
        pointerInWindow_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        OnPointer(ToScreen(float(e.button.x), float(e.button.y)), e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        const Vector2 p = Screen::WindowToScreenPoint({math::Clamp01(e.tfinger.x) * float(width_), math::Clamp01(e.tfinger.y) * float(height_)});
        if (e.type == SDL_FINGERMOTION) in.pointer = p;
        else OnPointer(p, e.type == SDL_FINGERDOWN);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        OpenController(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (controller_ && e.cdevice.which == controllerId_) ReplaceController();
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) in.backDown = true;
        break;
      default:
        break;
    }
  }
  UpdateTilt();
  return open;
}

void SdlBackend::OnWindowEvent(const SDL_WindowEvent& e) {
  if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    if (onFocusLost) onFocusLost();
  } else if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_RESIZED) {
    UpdateSize();
  } else if (e.event == SDL_WINDOWEVENT_LEAVE) {
    pointerInWindow_ = false;
  }
}

void SdlBackend::OnKey(const SDL_Keysym& key, bool down) {
  Input::State& in = Input::state();
  const SDL_Scancode code = key.scancode;
  if (down && code == SDL_SCANCODE_BACKSPACE && in.textWanted) ++in.erased;
  else if (Input::SetNamedKey(SDL_GetScancodeName(code), down)) return;
  else if (const auto mapped = MappedKey(code)) Input::SetKey(*mapped, down);
  else if (code == SDL_SCANCODE_AC_BACK && down) in.backDown = true;
  else if (down && (code == SDL_SCANCODE_F11 || (code == SDL_SCANCODE_RETURN && (key.mod & KMOD_ALT))))
    SetFullscreen(!fullscreen());
}

void SdlBackend::OnPointer(Vector2 at, bool down) {
  Input::State& in = Input::state();
  in.pointer = at;
  in.pointerHeld = down;
  in.events.push_back({down ? Input::PointerEvent::Down : Input::PointerEvent::Up, at});
}

void SdlBackend::ReplaceController() {
  SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  controllerId_ = -1;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) {
      OpenController(i);
      return;
    }
}

void SdlBackend::UpdateTilt() {
  Input::State& in = Input::state();
  in.gamepad = controller_ != nullptr;
  const float k = sensitivity_;
  const controls::Steer choice = controls::SteerChoice();
  if (accelerometer_ && (choice == controls::Steer::Auto || choice == controls::Steer::Tilt)) {
    float d[3] = {0, 0, 0};
    if (SDL_SensorGetData(accelerometer_, d, 3) == 0 && std::isfinite(d[0]) && std::isfinite(d[1]) && std::isfinite(d[2])) {
      // The sensor reports the reaction to gravity in m/s²; the game reads gravity in units of g.
      const Vector3 a = -Vector3(d[0], d[1], d[2]) / SDL_STANDARD_GRAVITY;
      Input::SetSensorReading({a.x * k, a.y, a.z});
    }
    return;
  }
  steer::Sources sources;
  if (controller_) sources.stick = float(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.f;
  // A mouse that has not come into the window, or has left it, steers nothing.
  sources.mouse = (mouseSteering_ || choice == controls::Steer::Mouse) && pointerInWindow_;
  sources.pointerX = in.pointer.x / float(Screen::width());  // the pointer counts in the safe area
  Input::SteerFromDesktop(sources, k);
}

void SdlBackend::Draw(Scene& scene) {
  drawStart_ = SDL_GetPerformanceCounter();
  if (stats_) cpuStart_ = ThreadCpuMs();
  renderer_->DrawScene(scene, width_, height_);
  frameOpen_ = true;
}

void SdlBackend::DrawGui(Scene&) {
  renderer_->DrawOverlay(DrawList::Get(), width_, height_);
  if (stats_) {
    // GL calls only queue work; waiting for the GPU puts its time into the figure. It also stalls
    // the pipeline, so it is done only for statistics, and the other branch times just the
    // submission.
    glFinish();
    lastDrawMs_ = Seconds(SDL_GetPerformanceCounter() - drawStart_) * 1000.0;
    sumDrawMs_ += lastDrawMs_;
    sumCpuMs_ += ThreadCpuMs() - cpuStart_;
    if (++statFrames_ == 120) {
      const GlRenderer::Stats& s = renderer_->stats();
      std::fprintf(stderr,
                   "render: %.2f ms per frame, %.2f ms of it on this thread's CPU (%dx%d, %d objects, %d culled, "
                   "%d draw calls, %d vertices, %d point lights, %d particles)\n",
                   sumDrawMs_ / statFrames_, sumCpuMs_ / statFrames_, width_, height_, s.objects, s.culled, s.drawCalls, s.vertices, s.pointLights,
                   s.particles);
      sumDrawMs_ = sumCpuMs_ = 0;
      statFrames_ = 0;
    }
  } else {
    lastDrawMs_ = Seconds(SDL_GetPerformanceCounter() - drawStart_) * 1000.0;
  }
}

void SdlBackend::LimitFramesInFlight() {
  // Without a wait the driver queues frames as fast as they come (a software rasteriser holds every queued
  // frame's buffers: memory grows without bound when frames are not paced). A fence after each swap, and a
  // wait on the one of the frame before, keep at most two frames in flight.
  fences_[fenceSlot_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  fenceSlot_ ^= 1;
  if (__GLsync* older = fences_[fenceSlot_]) {
    glClientWaitSync(older, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);  // a second at most: never hang
    glDeleteSync(older);
    fences_[fenceSlot_] = nullptr;
  }
}

void SdlBackend::DropFences() {
  for (__GLsync*& f : fences_) {
    if (f) glDeleteSync(f);
    f = nullptr;
  }
}

void SdlBackend::FinishFrames() {
  glFinish();
  DropFences();
}

void SdlBackend::Present() {
  SDL_GL_SwapWindow(window_);
  LimitFramesInFlight();
  frameOpen_ = false;
  if (vsyncPaced_ || framePeriod_ <= 0) return;
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t period = uint64_t(framePeriod_ * double(freq));
  nextFrame_ += period;
  uint64_t now = SDL_GetPerformanceCounter();
  if (now > nextFrame_ + period) {  // fell behind (a slow frame, a dragged window): start the pace anew
    nextFrame_ = now;
    return;
  }
  while (now < nextFrame_) {
    const double left = Seconds(nextFrame_ - now);
    if (left > 0.002) SDL_Delay(Uint32((left - 0.001) * 1000));
    now = SDL_GetPerformanceCounter();
  }
}

void SdlBackend::CaptureScreen(Texture& into) {
  // Between frames the back buffer holds nothing reliable: draw the last frame again (no time passes).
  if (!frameOpen_) {
    renderer_->DrawScene(Engine::Get().scene(), width_, height_);
    renderer_->DrawOverlay(DrawList::Get(), width_, height_);
  }
  renderer_->ReadPixels(into, width_, height_);
}
