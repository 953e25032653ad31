/*
 * Two end-of-level screens built on the shared ModeCarousel fields. LevelCompleteScript requests
 * an interstitial ad as it starts and brings each ad event back to the main loop before handling
 * it. Level1CompleteScript draws five mode pages in immediate mode. Its OnGUI only records a
 * choice, in targetLevelId and gameLoading, and the routine started from Update acts on it by
 * loading the scene.
 */
#include "menus/LevelComplete.h"

#include "game/ScaledRect.h"
#include "game/SceneTable.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MainThread.h"

namespace {
// One text per page, in page order: OnGUI draws descs[i] beside titles[i], so moving an entry here
// means moving it in titles, pages and flags as well.
std::vector<std::string> DefaultDescs() {
  return {"Play as an AutoRikshaw! Avoid Vehicles, Roadblocks and Police",
          "Avoid the roadblocks as you drive the ambulance",
          "You have hacked the Diverless Taxi Experiment! Avoid vehicles and roadblocks",
          "You hacked Politician's invincible car, Police are on to you",
          "Play as the Police trying to catch all the hacked Taxis"};
}
}  // namespace

LevelCompleteScript::LevelCompleteScript() {
  titles = {"GAME COMPLETE", "LEVEL 2", "TAXI", "POLITICIAN", "POLICE"};
  descs = DefaultDescs();
}

void LevelCompleteScript::Start() {
  Ads::Initialize([] {});
  RequestInterstitial();
  Prepare(0.12f, 0.1f);
}

// Assigning the new ad destroys the one held before, so at most one is owned at a time.
void LevelCompleteScript::RequestInterstitial() {
  interstitial = std::make_unique<InterstitialAd>(interstitialAdUnitId);
  // Raised on the network's worker thread: each handler runs on the main loop, while this screen lives.
  const Handle self = handle();
  // Wraps a member function so that the callback holds the handle and not the pointer. The handle
  // is resolved only when the posted call runs, and a null result drops the event.
  auto post = [self](void (LevelCompleteScript::*fn)()) {
    return [self, fn] {
      MainThread::Post(self, [self, fn] {
        if (auto* s = static_cast<LevelCompleteScript*>(Object::Resolve(self))) (s->*fn)();
      });
    };
  };
  interstitial->OnAdLoaded += post(&LevelCompleteScript::HandleOnAdLoaded);
  // This event carries a message, so it cannot go through post. The text is captured by value
  // because the posted call can run after the reference has ended.
  interstitial->OnAdFailedToLoad += [self](const std::string& message) {
    MainThread::Post(self, [self, message] {
      if (auto* s = static_cast<LevelCompleteScript*>(Object::Resolve(self))) s->HandleOnAdFailedToLoad(message);
    });
  };
  interstitial->OnAdOpening += post(&LevelCompleteScript::HandleOnAdOpened);
  interstitial->OnAdClosed += post(&LevelCompleteScript::HandleOnAdClosed);
  interstitial->OnAdLeavingApplication += post(&LevelCompleteScript::HandleOnAdLeavingApplication);
  // Loading comes last, once every handler is attached, so that no event of this request can be
  // missed.
  interstitial->LoadAd(AdRequest{});
}

void LevelCompleteScript::Update() {
  if (Input::backKeyDown()) Scenes::LoadScene(scene::kStartup);
}

void LevelCompleteScript::GotoLevel1() { Scenes::LoadScene(scene::kMenu); }

void LevelCompleteScript::HandleOnAdLoaded() { Log::Write("HandleAdLoaded event received"); }
void LevelCompleteScript::HandleOnAdFailedToLoad(const std::string& message) {
  Log::Write("HandleFailedToReceiveAd event received with message: " + message);
}
void LevelCompleteScript::HandleOnAdOpened() { Log::Write("HandleAdOpened event received"); }
// The ad is destroyed and then released, which leaves interstitial null until RequestInterstitial
// is called again. The null check covers a close event that arrives when no ad is held.
void LevelCompleteScript::HandleOnAdClosed() {
  if (interstitial) interstitial->Destroy();
  interstitial.reset();
  Log::Write("HandleAdClosed event received");
}
void LevelCompleteScript::HandleOnAdLeavingApplication() { Log::Write("HandleAdLeavingApplication event received"); }

Level1CompleteScript::Level1CompleteScript() {
  titles = {"LEVEL 1 Complete", "LEVEL 2", "TAXI", "POLITICIAN", "POLICE"};
  descs = DefaultDescs();
}

void Level1CompleteScript::Start() { Prepare(0.1f, 0.085f); }

void Level1CompleteScript::Update() {
  if (Input::backKeyDown()) Scenes::LoadScene(scene::kMenu);
  StartCoroutine(LoadAfterPause());
}

// The flag is tested before the wait, so a routine started before a choice ends at once. After a
// choice, the half second keeps the LOADING label on screen before the scene changes.
Routine Level1CompleteScript::LoadAfterPause() {
  if (!gameLoading) co_return;
  co_await WaitForSeconds(0.5f);
  Scenes::LoadScene(targetLevelId);
}

// Page i begins at leftX + 768 * i in layout units, so one value moves the whole row: with leftX
// at -1536, page 2 begins at 0 and fills the view.
void Level1CompleteScript::OnGUI() {
  GUI::contentColor = Color::Black();
  GUI::skin = &guiSkin;
  GUI::DrawTexture(ScaledRect::scaledRect(0, 0, 768, 1024), BgTexture);
  // Returning here means the play buttons are not drawn while loading, so the choice already made
  // cannot be replaced.
  if (gameLoading) {
    GUI::contentColor = Color::White();
    GUI::Label(ScaledRect::scaledRect(384, 850, 0, 0), "LOADING", TextStyle);
    return;
  }
  for (int i = 0; i < 5; ++i) {
    const float x = leftX + 768.f * float(i);
    GUI::DrawTexture(ScaledRect::scaledRect(x, 0, 768, 1024), DescTexture);
    GUI::contentColor = Color::White();
    // Both lists are reflected fields and may hold fewer than five entries, hence the size checks
    // here and for descs below.
    if (size_t(i) < titles.size()) GUI::Label(ScaledRect::scaledRect(x + 380, 240, 0, 0), titles[size_t(i)], TextStyle);
    GUI::contentColor = Color::Black();
    if (size_t(i) < descs.size()) GUI::Label(ScaledRect::scaledRect(x + 84, 465, 600, 0), descs[size_t(i)], DescTextStyle);
  }
  GUI::DrawTexture(ScaledRect::scaledRect(50, 270, 268, 183), AutoCrashModeIcon);
  GUI::DrawTexture(ScaledRect::scaledRect(330, 330, 75, 75), ObstacleModeIcon);
  GUI::DrawTexture(ScaledRect::scaledRect(440, 270, 268, 183), AutoModeIcon);

  struct Page {
    const bool* unlocked;  // null: page 0 acts whatever its flag says
    int target;
  };
  // Same order as titles. Page 1, for example, sets target scene 3 when ObstacleModeEnabled is
  // true and ignores the press when it is false.
  const Page pages[5] = {{nullptr, 4}, {&ObstacleModeEnabled, 3}, {&AutoModeEnabled, 4},
                         {&PoliticianModeEnabled, 6}, {&PoliceModeEnabled, 5}};
  const GUISkin& skin = guiSkin;
  const GUIStyle& playStyle = skin.GetStyle("PlayMode");
  for (int i = 0; i < 5; ++i) {
    // The button is centred on its page: 176 + 416 + 176 = 768.
    const bool pressed = GUI::Button(ScaledRect::scaledRect(leftX + 176 + 768.f * float(i), 660, 416, 316), "", playStyle);
    // dragMoved keeps a press that was part of a swipe from counting as a choice.
    if (pressed && !dragMoved && (!pages[i].unlocked || *pages[i].unlocked)) {
      targetLevelId = pages[i].target;
      gameLoading = true;
      return;
    }
  }
  // Must stay in page order too, since index k places the lock. The locks are drawn after the
  // buttons so that they lie on top of them.
  const bool flags[5] = {AutoCrashModeEnabled, ObstacleModeEnabled, AutoModeEnabled, PoliticianModeEnabled,
                         PoliceModeEnabled};
  for (int k = 0; k < 5; ++k)
    if (!flags[k]) GUI::DrawTexture(ScaledRect::scaledRect(leftX + 240 + 768.f * float(k), 780, 284, 147), LockedTexture);
}

// The strings are separate from the C++ identifiers: renaming a member does not rename what is
// registered here.
void LevelCompleteScript::Reflect(TypeBuilder<LevelCompleteScript>& t) {
  using M = LevelCompleteScript;
  t.base<ModeCarousel>()
      .field("interstitialAdUnitId", &M::interstitialAdUnitId)
      .field("interstitial", &M::interstitial)
      .field("DescTexture1", &M::DescTexture1)
      .field("Sparkle", &M::Sparkle)
      .op("GotoLevel1", &M::GotoLevel1)
      .op("RequestInterstitial", &M::RequestInterstitial)
      .op("HandleOnAdLoaded", &M::HandleOnAdLoaded)
      .op("HandleOnAdFailedToLoad", &M::HandleOnAdFailedToLoad)
      .op("HandleOnAdOpened", &M::HandleOnAdOpened)
      .op("HandleOnAdClosed", &M::HandleOnAdClosed)
      .op("HandleOnAdLeavingApplication", &M::HandleOnAdLeavingApplication);
}

void Level1CompleteScript::Reflect(TypeBuilder<Level1CompleteScript>& t) { t.base<ModeCarousel>(); }
