/*
 * Holds three independent components for the time before the menu. GameServiceScript starts a
 * sign-in and counts its Timer down each frame; the menu opens when the time is up, whether or not
 * the sign-in succeeded, and the callback only records the outcome as text. SplashScript draws the
 * picture, logo and caption, and LoaderScript picks an animation frame from the running clock
 * until its own Timer runs out.
 */
#include "menus/Startup.h"

#include <algorithm>
#include <cmath>

#include "game/SceneTable.h"
#include "game/ScaledRect.h"
#include "platform/GameServices.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/Ui.h"

void GameServiceScript::Start() {
  GameServices::InitializeInstance(GameServicesConfiguration{});
  GameServices::DebugLogEnabled(true);
  GameServices::Activate();
  // The callback comes on a later frame and is dropped if this scene has gone by then.
  GameServices::Authenticate(handle(), [self = Ref<GameServiceScript>(this)](bool success) {
    // The captured Ref turns false once the component is gone, so it must be tested before any
    // member is touched.
    if (!self) return;
    if (success) {
      self->mStatusText = "Welcome " + GameServices::UserName();
      Log::Write("Sign-in succeeded: " + GameServices::UserName());
    } else {
      self->mStatusText = "Authentication failed.";
      Log::Write("Sign-in failed");
    }
  });
}

void GameServiceScript::Update() {
  // A scene left paused (time scale 0) would otherwise freeze the timer for good.
  Time::setTimeScale(1);
  Timer -= Time::deltaTime();
  // A Timer of 1 with half-second frames goes 0.5, 0, -0.5. At exactly 0 the menu opens if nobody
  // is signed in; a signed-in player gets there one frame later, at -0.5.
  if (Timer < 0 || (Timer == 0 && !GameServices::IsAuthenticated())) Scenes::LoadScene(scene::kMenu);
}

void GameServiceScript::ShowNextScene() { Scenes::LoadScene(scene::kMenu); }

// Text takes 5% of the screen width, cut to a whole number: a width of 1080 gives size 54. It is
// set once, so a later change of width does not alter it.
void SplashScript::Start() { TextStyle.fontSize = int(float(Screen::width()) * 0.05f); }

void SplashScript::OnGUI() {
  // The background has to be drawn first, since later GUI calls paint over earlier ones.
  GUI::DrawTexture(ScaledRect::scaledRect(0, 0, 768, 1024), BG);
  GUI::DrawTexture(ScaledRect::scaledRect(float(XDravineLogo), float(YDravineLogo), float(WidthDravineLogo),
                                          float(HeightDravineLogo)),
                   DravineLogo);
  GUI::Label(ScaledRect::scaledRect(XDevelopment, YDevelopment, 0, 0), DevelopmentText, TextStyle);
}

void SplashScript::ShowNextScene() { Scenes::LoadScene(scene::kMenu); }

void LoaderScript::Update() {
  // Once Timer drops below zero the last picture simply stays. The countdown also stands still
  // until IsLoaderStarted is set.
  if (!(Timer >= 0 && IsLoaderStarted)) return;
  // Without pictures there is nothing to cycle (the remainder by zero frames has no index).
  if (!frames.empty()) {
    // The frame follows from the global clock, not from when the loader started, so the loop may
    // begin at any picture. At 2.35 seconds, 10 frames per second and 8 pictures, 23.5 leaves a
    // remainder of 7.5, which is index 7.
    const double t = Time::time() * double(framesPerSecond);
    const double r = std::fmod(t, double(frames.size()));
    // Converting a NaN or infinity to an index would be undefined behaviour. The absolute value
    // below keeps a negative framesPerSecond from giving a negative index.
    if (std::isfinite(r)) {
      const size_t index = std::min(size_t(std::fabs(r)), frames.size() - 1);
      if (Image* image = GetComponent<Image>()) image->sprite = frames[index];
    }
  }
  Timer -= Time::deltaTime();
}

void GameServiceScript::Reflect(TypeBuilder<GameServiceScript>& t) {
  t.field("Timer", &GameServiceScript::Timer)
      .field("DravineLogo", &GameServiceScript::DravineLogo)
      .field("BG", &GameServiceScript::BG)
      .field("XDevelopment", &GameServiceScript::XDevelopment)
      .field("YDevelopment", &GameServiceScript::YDevelopment)
      .field("DevelopmentText", &GameServiceScript::DevelopmentText)
      .field("TextStyle", &GameServiceScript::TextStyle)
      .field("XDravineLogo", &GameServiceScript::XDravineLogo)
      .field("YDravineLogo", &GameServiceScript::YDravineLogo)
      .field("WidthDravineLogo", &GameServiceScript::WidthDravineLogo)
      .field("HeightDravineLogo", &GameServiceScript::HeightDravineLogo)
      .field("Status", &GameServiceScript::Status)
      .field("mStatusText", &GameServiceScript::mStatusText)
      .op("ShowNextScene", &GameServiceScript::ShowNextScene);
}

// Registered separately from GameServiceScript even where the names are the same, so a field added
// to both classes needs an entry in both lists.
void SplashScript::Reflect(TypeBuilder<SplashScript>& t) {
  t.field("Timer", &SplashScript::Timer)
      .field("DravineLogo", &SplashScript::DravineLogo)
      .field("BG", &SplashScript::BG)
      .field("XDevelopment", &SplashScript::XDevelopment)
      .field("YDevelopment", &SplashScript::YDevelopment)
      .field("DevelopmentText", &SplashScript::DevelopmentText)
      .field("TextStyle", &SplashScript::TextStyle)
      .field("XDravineLogo", &SplashScript::XDravineLogo)
      .field("YDravineLogo", &SplashScript::YDravineLogo)
      .field("WidthDravineLogo", &SplashScript::WidthDravineLogo)
      .field("HeightDravineLogo", &SplashScript::HeightDravineLogo)
      .op("ShowNextScene", &SplashScript::ShowNextScene);
}

void LoaderScript::Reflect(TypeBuilder<LoaderScript>& t) {
  t.field("frames", &LoaderScript::frames)
      .field("framesPerSecond", &LoaderScript::framesPerSecond)
      .field("Timer", &LoaderScript::Timer)
      .field("IsLoaderStarted", &LoaderScript::IsLoaderStarted)
      .op("StartLoader", &LoaderScript::StartLoader);
}
