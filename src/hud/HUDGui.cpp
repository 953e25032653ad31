// HUD's immediate-mode layer: the wanted icons and the end panels drawn over the last screenshot, laid out in
// the 768 × 1024 reference canvas fitted to the screen.
#include <charconv>

#include "hud/HUD.h"
#include "game/SceneTable.h"
#include "game/ScaledRect.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "run/World.h"
#include "services/AdScript.h"

namespace {

Rect Scaled(float x, float y, float w, float h) { return ScaledRect::scaledRect(x, y, w, h); }

/// Captionless: the skin's named style is the button's whole look.
bool StyledButton(const GUISkin& skin, Rect r, const char* style) { return GUI::Button(r, "", skin.GetStyle(style)); }

}  // namespace

// An index outside the list gives null, and DrawHudTexture then draws nothing, so a scene with
// fewer textures merely lacks that piece.
const Texture* HUD::HudTexture(int i) const {
  return i >= 0 && size_t(i) < HudTextures.size() ? HudTextures[i] : nullptr;
}

// g is the panel's vertical offset, so the score slides in together with the pieces around it.
void HUD::DrawEndPanelScore(float g) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, scorefinal).ptr;
  scoreText.assign("SCORE : ");
  scoreText.append(digits, end);
  GUI::Label(Scaled(0, g + 550, 768, 90), scoreText, GameOverScoreTextStyle);
}

void HUD::DrawHudTexture(int texture, Rect r) const {
  if (const Texture* t = HudTexture(texture)) GUI::DrawTexture(r, t);
}

void HUD::DrawCapturedScreen() const {
  // Both checks matter: after a continued run tex still holds the old picture, while
  // screenCaptured has been lowered.
  if (screenCaptured && tex) GUI::DrawTexture(Scaled(0, 0, 768, 1024), tex.get());
}

void HUD::OnGUI() {
  // Set before anything is drawn. Later calls paint over earlier ones, so the order below is also
  // the stacking order.
  GUI::skin = &guiSkin;
  if (!GameOver && WantedLevel > 0) DrawWantedIcons();
  if (isRetryButtonTapped) DrawRetryPanel();
  if (GameOver) DrawGameOverOffers();
  if (FirstCrash && Paused) DrawFirstCrashHint();
}

void HUD::DrawWantedIcons() {
  // TweenY climbs from -400 to 0, so the icons slide from x = 1035, beyond the 768-wide canvas, in
  // to 635.
  const float x = 635 - TweenY;
  const std::pair<float, float> icons[] = {{220, 3}, {370, 2}, {520, 1}};
  // Icons light from the bottom up: level 2 lights those at y 520 and 370 and leaves the one at
  // 220 with the unlit texture.
  for (auto [y, lit] : icons) DrawHudTexture(WantedLevel >= lit ? 2 : 1, Scaled(x, y, 133, 144));
}

// The end panel after the player turned down the video (or had none to watch): retry or continue, and menu.
void HUD::DrawRetryPanel() {
  const int scene = Scenes::activeIndex();
  // Runs from -1000 to about -1, so the panel drops in from above: a button at g + 715 starts at
  // -285, out of sight.
  const float g = GoPanelY;
  if (AmbulanceMode) {
    if (tex) GUI::DrawTexture(Scaled(0, 0, 768, 1024), tex.get());
    DrawHudTexture(5, Scaled(73, g + 70, 622, 884));
    DrawHudTexture(10, Scaled(4, g + 30, 761, 350));
    DrawHudTexture(7, Scaled(0, g + 385, 768, 171));
    DrawEndPanelScore(g);
    // The button call has to stay on the left of &&, because it also draws the button; with the
    // scene test first, it would vanish in other scenes.
    if (StyledButton(guiSkin, Scaled(120, g + 715, 180, 120), "Continue") && scene == scene::kPoliticianMode)
      Scenes::LoadScene(scene::kLevel4Intro);
    if (StyledButton(guiSkin, Scaled(450, g + 710, 180, 120), "Menu")) {
      ShowInterstitial();
      Scenes::LoadScene(scene::kMenu);
    }
  } else if (screenCaptured) {
    // Repeated on every pass while the panel is up; the values are absolute, so repeating them
    // does not add up.
    if (Hero) {
      Transform& t = Hero->transform();
      if (scene == scene::kAutoMode) {
        t.setPositionY(0);
        t.setPositionZ(-5);
        t.setEulerAngles({0, 0, 0});
      } else if (scene == scene::kTaxiMode) {
        t.setPositionY(0.16f);
        t.setPositionZ(-5);
        t.setEulerAngles({90, 0, 0});
      }
    }
    DrawHudTexture(5, Scaled(73, g + 70, 622, 884));
    DrawHudTexture(10, Scaled(4, g + 30, 761, 350));
    DrawHudTexture(Busted ? 11 : 7, Scaled(15, g + 365, 768, 171));
    DrawEndPanelScore(g);
    if (scene == scene::kAmbulanceMode) {
      if (StyledButton(guiSkin, Scaled(120, g + 715, 180, 120), "Continue")) Scenes::LoadScene(scene::kLevel1Intro);
    } else if (StyledButton(guiSkin, Scaled(120, g + 715, 180, 120), "Retry")) {
      // Retrying goes through a level's intro scene instead of reloading the current one.
      if (scene == scene::kAutoMode) Scenes::LoadScene(scene::kLevel1Intro);
      else if (scene == scene::kTaxiMode || scene == scene::kPoliticianMode) Scenes::LoadScene(scene::kLevel2Intro);
      else Scenes::LoadScene(scene::kLevel4Intro);
    }
    if (StyledButton(guiSkin, Scaled(450, g + 710, 200, 140), "Menu")) {
      ShowInterstitial();
      Scenes::LoadScene(scene::kMenu);
    }
  }
}

// The offers over a finished run: the video that saves the ambulance's patient, level 3's way back down.
void HUD::DrawGameOverOffers() {
  const float g = GoPanelY;
  // Offered until the player says no: that raises isRetryButtonTapped, which ends this offer and
  // makes OnGUI draw the retry panel from the next pass on.
  if (AmbulanceMode && !isRetryButtonTapped && WorldScript && WorldScript->isInterstitialAdReady) {
    DrawCapturedScreen();
    DrawHudTexture(5, Scaled(73, g + 200, 622, 500));
    Tex = "Watch Video To Save Me.";
    GUI::Label(Scaled(0, g + 300, 768, 90), Tex, GameOverScoreTextStyle);
    // Here too the button comes first, so it is drawn even when there is no ad object to receive
    // the message.
    if (StyledButton(guiSkin, Scaled(100, g + 515, 180, 120), "YesText") && AdScriptGO)
      SendMessage(AdScriptGO, "ShowRewardedAd");
    if (StyledButton(guiSkin, Scaled(500, g + 505, 180, 120), "NoText")) isRetryButtonTapped = true;
  }
  // Level3Down is raised only after the top-ten question is done, so this panel never shares the
  // screen with the name box.
  if (Level3Down && !Level3Up) {
    DrawCapturedScreen();
    DrawHudTexture(5, Scaled(73, g + 70, 622, 884));
    DrawHudTexture(10, Scaled(4, g + 30, 761, 350));
    DrawHudTexture(8, Scaled(0, g + 365, 768, 171));
    DrawEndPanelScore(g);
    if (StyledButton(guiSkin, Scaled(215, g + 680, 360, 240), "Retry")) {
      ShowInterstitial();
      Log::Write("Level 3 down");
      Scenes::LoadScene(scene::kLevel2Intro);
    }
    if (StyledButton(guiSkin, Scaled(550, g + 740, 196, 145), "Menu")) {
      ShowInterstitial();
      Scenes::LoadScene(scene::kMenu);
    }
  }
}

void HUD::DrawFirstCrashHint() {
  // Fixed positions without GoPanelY, because that offset moves only after GameOver and would keep
  // the hint above the screen.
  DrawHudTexture(5, Scaled(73, 70, 622, 884));
  if (DescTexture) GUI::DrawTexture(Scaled(70, 30, 600, 1000), DescTexture);
  GUI::contentColor = Color::Black();
  GUI::Label(Scaled(70, 380, 600, 1000), "Collect Life to escape from the police", DescTextStyle);
  if (StyledButton(guiSkin, Scaled(270, 630, 200, 153), "Back")) {
    // Lowering Paused lets Update count again, and lowering FirstCrash keeps the hint from
    // returning at the next ordinary pause.
    Paused = false;
    FirstCrash = false;
    AudioListener::setVolume(1);
  }
}
