/*
 * Builds a set of bars from the controller's fields and passes Start, Update and OnGUI on to them.
 * Start has to come first, as it creates the bars and then initializes them; until then Update and
 * OnGUI return at once. Update advances the bars and records the highest level the experience bar
 * has reached. The derived controller replaces all three methods without calling the base
 * versions, sharing BuildBars and TrackLevel instead, and adds a fourth bar and a pair of buttons
 * for each bar.
 */
#include "bars/GUIController.h"

#include <algorithm>

#include "platform/Random.h"

// Running this again destroys the previous bars and creates fresh ones, which then need
// Initialize. The mana bar takes one rectangle more than the others, for its scroller.
void GUIController::BuildBars() {
  health_bar = std::make_unique<HealthSystem>(HealthBarDimens, VerticleHealthBar, HealthBubbleTexture, HealthTexture,
                                              HealthBubbleTextureRotation);
  exp_bar = std::make_unique<ExperienceSystem>(ExpBarDimens, VerticleExpBar, ExpBubbleTexture, ExperienceTexture,
                                               ExpTextureRotation);
  mana_bar = std::make_unique<ManaSystem>(ManaBarDimens, ManaBarScrollerDimens, VerticleManaBar, ManaBubbleTexture,
                                          ManaTexture, ManaBubbleTextureRotation);
}

// A high-water mark: after level 3 a drop to 2 leaves last_level at 3. It dereferences exp_bar
// unchecked, so callers make sure the bars exist.
void GUIController::TrackLevel() { last_level = std::max(last_level, exp_bar->getLevel()); }

void GUIController::Start() {
  BuildBars();
  exp_bar->Initialize();
  health_bar->Initialize();
  mana_bar->Initialize();
}

void GUIController::Update() {
  // One test stands for all three bars, since BuildBars creates them together.
  if (!exp_bar) return;
  exp_bar->Update();
  // Comes after the experience bar's own update, so that a level gained in this call is counted in
  // this call.
  TrackLevel();
  health_bar->Update();
  mana_bar->Update();
}

void GUIController::OnGUI() {
  if (!exp_bar) return;
  health_bar->DrawBar();
  exp_bar->DrawBar();
  mana_bar->DrawBar();
}

void ExampleGUIAspectsController::Start() {
  BuildBars();
  // Created last, so a non-null globe bar tells Update and OnGUI that the other three exist too.
  globe_test_bar = std::make_unique<GlobeBarSystem>(GlobeBarDimens, VerticleGlobeBar, GlobeBubbleTexture, GlobeTexture,
                                                    GlobeBubbleTextureRotation);
  health_bar->Initialize();
  exp_bar->Initialize();
  mana_bar->Initialize();
  globe_test_bar->Initialize();
}

void ExampleGUIAspectsController::Update() {
  if (!globe_test_bar) return;
  health_bar->Update();
  exp_bar->Update();
  mana_bar->Update();
  globe_test_bar->Update();
  TrackLevel();
}

void ExampleGUIAspectsController::OnGUI() {
  if (!globe_test_bar) return;
  // One row per bar, so that the drawing and button code below is written once. The pointers are
  // borrowed from the controller and last only for this call.
  struct Controls {
    ScrollBarEssentials* bar;
    const char* increase;
    Rect up;  // relative to the bar's centre
    // Bounds for the random step. Those of the decrease button are negative, so both buttons go
    // through IncrimentBar.
    int upMin, upMax;
    const char* decrease;
    Rect down;
    int downMin, downMax;
  };
  const Controls controls[] = {
      {health_bar.get(), "Increase Health", {-64, -30, 128, 20}, 1, 5, "Decrease Health", {-64, 10, 128, 20}, -6, -2},
      {mana_bar.get(), "Increase Mana", {-64, -50, 128, 20}, 1, 11, "Decrease Mana", {-64, 30, 128, 20}, -12, -2},
      {exp_bar.get(), "Increase Experience", {-66, -50, 132, 20}, 1, 11, "Decrease Experience", {-70, 30, 140, 20}, -12, -2},
      {globe_test_bar.get(), "Increase Globe Value", {-70, -85, 140, 20}, 1, 11, "Decrease Globe Value", {-72, 70, 145, 20}, -12, -2},
  };
  // All bars are drawn before the first button, so no bar covers a button that belongs to another.
  for (const Controls& c : controls) c.bar->DrawBar();
  for (const Controls& c : controls) {
    const Vector2 centre = c.bar->getScrollBarRect().center();
    // Moves an offset rectangle to the bar: with the centre at (200, 100), the health bar's {-64,
    // -30, 128, 20} becomes {136, 70, 128, 20}, centred horizontally because 64 is half of 128.
    auto at = [&](Rect r) { return Rect(centre.x + r.x, centre.y + r.y, r.width, r.height); };
    // The else lets a bar change at most once per call. The bars are already drawn by now, so a
    // new value shows at the next draw.
    if (GUI::Button(at(c.up), c.increase)) c.bar->IncrimentBar(Random::Range(c.upMin, c.upMax));
    else if (GUI::Button(at(c.down), c.decrease)) c.bar->IncrimentBar(Random::Range(c.downMin, c.downMax));
  }
}

void GUIController::Reflect(TypeBuilder<GUIController>& t) {
  using G = GUIController;
  t.field("exp_bar", &G::exp_bar)
      .field("last_level", &G::last_level)
      .field("health_bar", &G::health_bar)
      .field("mana_bar", &G::mana_bar)
      .field("HealthBarDimens", &G::HealthBarDimens)
      .field("VerticleHealthBar", &G::VerticleHealthBar)
      .field("HealthBubbleTexture", &G::HealthBubbleTexture)
      .field("HealthTexture", &G::HealthTexture)
      .field("HealthBubbleTextureRotation", &G::HealthBubbleTextureRotation)
      .field("ExpBarDimens", &G::ExpBarDimens)
      .field("VerticleExpBar", &G::VerticleExpBar)
      .field("ExpBubbleTexture", &G::ExpBubbleTexture)
      .field("ExperienceTexture", &G::ExperienceTexture)
      .field("ExpTextureRotation", &G::ExpTextureRotation)
      .field("ManaBarDimens", &G::ManaBarDimens)
      .field("ManaBarScrollerDimens", &G::ManaBarScrollerDimens)
      .field("VerticleManaBar", &G::VerticleManaBar)
      .field("ManaBubbleTexture", &G::ManaBubbleTexture)
      .field("ManaTexture", &G::ManaTexture)
      .field("ManaBubbleTextureRotation", &G::ManaBubbleTextureRotation);
}

void ExampleGUIAspectsController::Reflect(TypeBuilder<ExampleGUIAspectsController>& t) {
  using E = ExampleGUIAspectsController;
  // Takes in the fields of GUIController, so only the globe bar's own are listed here.
  t.base<GUIController>()
      .field("globe_test_bar", &E::globe_test_bar)
      .field("GlobeBarDimens", &E::GlobeBarDimens)
      .field("VerticleGlobeBar", &E::VerticleGlobeBar)
      .field("GlobeBubbleTexture", &E::GlobeBubbleTexture)
      .field("GlobeTexture", &E::GlobeTexture)
      .field("GlobeBubbleTextureRotation", &E::GlobeBubbleTextureRotation);
}
