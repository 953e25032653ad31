/*
 * Watches panels, adverts and the name box frame by frame and keeps the first broken rule as text.
 * Start clears the tallies and looks the objects up in the active scene; SceneLoaded repeats that
 * lookup at each load, and EndFrame checks with the frame time BeginFrame stored. EndFrame runs
 * CheckAdvert first and follows the end-of-run panels before the pause panel, because later steps
 * read what those leave in advertUp_ and the Panels. Once a breach is kept, later frames are
 * skipped, so the tallies end with that frame.
 */
#include "app/ScreenChecks.h"

#include <algorithm>
#include <cstdio>

#include "app/ConsolePath.h"
#include "engine/DevHooks.h"
#include "engine/ads/DemoAdNetwork.h"
#include "hud/HUD.h"
#include "hud/HighScoreEntry.h"
#include "menus/LocalBoardScreen.h"
#include "platform/Ads.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace {
std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", s);
  return buf;
}

/// The panel's scale as drawn: its own and its parents' up to the canvas.
float DrawnScale(const GameObject& g) {
  float scale = 1;
  // The smaller axis counts, so a panel squashed on either one reads as partly closed: 0.5 inside
  // a parent at 0.8 gives 0.4. The canvas's own scale is left out.
  for (const Transform* t = &g.transform(); t && !t->gameObject().GetComponent<Canvas>(); t = t->parent())
    scale *= std::min(t->localScale().x, t->localScale().y);
  return scale;
}

Rect ScreenRect(const GameObject& g) {
  const RectTransform* r = g.GetComponent<RectTransform>();
  if (!r) return {};
  Vector2 c[4];
  r->GetScreenCorners(c);
  // Taking the extremes of all four corners gives an upright bounding box whatever their order or
  // the panel's rotation.
  const Vector2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
  const Vector2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

void ScreenChecks::Start() {
  checking_ = true;
  breach_.clear();
  frames_ = 0;
  longestAdvert_ = 0;
  adverts_ = 0;
  // An advert already up at the start is therefore counted in the first checked frame.
  advertUp_ = false;
  nameBoxes_ = 0;
  for (Panel* p : {&offer_, &gameOver_, &levelUp_, &pause_}) p->opened = 0;
  // Checking may start in the middle of a scene, so the lookup cannot wait for the next load.
  SceneLoaded(Scenes::Active());
}

void ScreenChecks::Stop(std::string& summary) {
  // breach_ stays readable after the stop; the next Start clears it.
  checking_ = false;
  char line[256];
  std::snprintf(line, sizeof line,
                "screens: %ld frames, %d adverts (longest %.2f s), video offers %d, game-over panels %d, "
                "level-complete panels %d, pause panels %d, name boxes %d\n",
                frames_, adverts_, longestAdvert_, offer_.opened, gameOver_.opened, levelUp_.opened, pause_.opened,
                nameBoxes_);
  summary = line;
}

void ScreenChecks::SceneLoaded(Scene&) {
  HUD* hud = static_cast<HUD*>(FindFirstComponent(TypeOf<HUD>()));
  hud_ = hud;
  nameBox_ = static_cast<HighScoreEntry*>(FindFirstComponent(TypeOf<HighScoreEntry>()));
  localBoard_ = static_cast<LocalBoardScreen*>(FindFirstComponent(TypeOf<LocalBoardScreen>()));
  offer_.object = hud ? hud->VideoAdConfirmationScreen : nullptr;
  gameOver_.object = hud ? hud->GameOverByCrashUI : nullptr;
  levelUp_.object = hud ? hud->LevelUpScreen : nullptr;
  pause_.object = hud ? hud->PauseUI : nullptr;
  for (Panel* p : {&offer_, &gameOver_, &levelUp_, &pause_}) p->tweening = 0, p->wasUp = false;
  // A scene load counts as a new run here, while nameBoxes_ and the panels' opened counts carry
  // on.
  nameBoxesThisRun_ = 0;
  nameBoxWasUp_ = false;
}

void ScreenChecks::Breach(const std::string& what) {
  if (breach_.empty()) breach_ = "check screens: frame " + std::to_string(frames_) + ": " + what;
}

bool ScreenChecks::Follow(Panel& p) {
  const GameObject* g = p.object.get();
  const float scale = g && g->activeInHierarchy() ? DrawnScale(*g) : 0.f;
  const bool up = scale > 0;
  if (up && !p.wasUp) ++p.opened;
  p.wasUp = up;
  // Time adds up only between closed and 0.999 and restarts from 0 at either end. At 0.1 s a frame
  // the eighth such frame reaches 0.8 s, past the limit of 0.75.
  p.tweening = up && scale < 0.999f ? p.tweening + frameSeconds_ : 0;
  if (p.tweening > kTweenSeconds) Breach(std::string(p.name) + " is stuck halfway open for " + Seconds(p.tweening));
  return up;
}

// EndFrame asks only when both panels are up, so neither object is null. The pixel of slack
// applies to each side: a panel from 100 to 500 still covers one from 99 to 501.
bool ScreenChecks::Covers(const Panel& over, const Panel& under) const {
  const Rect a = ScreenRect(*over.object), b = ScreenRect(*under.object);
  constexpr float kPixel = 1;
  return b.x >= a.x - kPixel && b.y >= a.y - kPixel && b.x + b.width <= a.x + a.width + kPixel &&
         b.y + b.height <= a.y + a.height + kPixel;
}

void ScreenChecks::CheckAdvert() {
  // Only a DemoAdNetwork can be asked what it shows; with another network or none, no advert is
  // counted or timed.
  const auto* network = dynamic_cast<const DemoAdNetwork*>(Ads::Network());
  const AdSlot* slot = network ? network->onScreen() : nullptr;
  if (slot && !advertUp_) ++adverts_;
  advertUp_ = slot != nullptr;
  if (!slot) return;
  const DemoAdNetwork::Timing t = network->onScreenTiming();
  longestAdvert_ = std::max(longestAdvert_, t.shown);
  // The advert's own frames count from the frame start; a frame of slack covers the frame it went up in.
  const double slack = frameSeconds_ + 1e-6;
  if (slot->format == AdFormat::Interstitial && t.timeout > 0 && t.shown > t.timeout + slack)
    Breach("the interstitial is still up after " + Seconds(t.shown) + ", past its self-close at " + Seconds(t.timeout));
  // With a countdown of 5 s and frames of 0.1 s, the breach comes just after 5.6 s.
  if (slot->format == AdFormat::Rewarded && t.shown > t.countdown + kReactionSeconds + slack)
    Breach("the rewarded video is still up after " + Seconds(t.shown) + ", its reward came at " + Seconds(t.countdown));
}

void ScreenChecks::EndFrame(Scene&) {
  if (!checking_ || !breach_.empty()) return;
  ++frames_;
  CheckAdvert();

  const HUD* hud = hud_.get();
  const HighScoreEntry* box = nameBox_.get();
  const bool asking = box && box->asking;
  if (asking && !nameBoxWasUp_) {
    ++nameBoxes_;
    // Only a fresh appearance counts, so a box that stays up for many frames is one request.
    if (++nameBoxesThisRun_ > 1) Breach("the run asks for a top-ten name a second time");
  }
  nameBoxWasUp_ = asking;

  // The dialogs of a run's end: one at a time.
  const char* up[5];
  // Three panels, the name box and the level-down panel make five at most, the size of `up`.
  size_t count = 0;
  for (Panel* p : {&offer_, &gameOver_, &levelUp_})
    if (Follow(*p)) up[count++] = p->name;
  if (asking) up[count++] = "the name box";
  // This panel is judged by the HUD's flags, not through Follow, so its openings and tween are not
  // tracked.
  if (hud && hud->GameOver && hud->Level3Down && !hud->Level3Up) up[count++] = "the level-down panel";
  if (count > 1) Breach(std::string(up[0]) + " and " + up[1] + " are on screen together");

  // A pause panel opened at the run's end lies beneath the panel over it, wholly hidden by it.
  if (Follow(pause_))
    for (const Panel* over : {&offer_, &gameOver_, &levelUp_})
      if (over->wasUp && over->tweening == 0 && !Covers(*over, pause_))
        Breach(std::string("the pause panel shows beside ") + over->name);

  // The device's top ten is what the leaderboard button opens: nothing of the services lies over it.
  const LocalBoardScreen* board = localBoard_.get();
  const bool boardUp = board && board->Panel && board->Panel->activeInHierarchy();
  const DevHooks& hooks = DevHooks::Get();
  // The overlay is not checked while an advert is up, and the hook may be unset, so it is tested
  // before the call.
  if (boardUp && !advertUp_ && hooks.overlayOnScreen && hooks.overlayOnScreen())
    Breach("the services' leaderboard lies over the device's top ten");
}
