#pragma once
/// Whole-session checks of what lies over the game around the end of a run and in the menus, for scripts
/// that play as a player does, at any frame rate: no advert stays up past its time (an interstitial past its
/// self-close, a video more than a moment past its reward: the script's player closes it then), no panel
/// hangs halfway through its opening or closing, no two dialogs share the screen (a pause panel may lie
/// beneath an end-of-run panel only wholly covered by it), the device's top ten never lies under the
/// services' board, and a run asks for a top-ten name at most once. The first breach is kept; the console
/// fails the script on it.
#include <string>

#include "engine/Engine.h"
#include "platform/Object.h"

class HUD;
class HighScoreEntry;
class LocalBoardScreen;

class ScreenChecks : public System {
public:
  const char* name() const override { return "screen-checks"; }
  void BeginFrame(Scene&, float frameSeconds) override { frameSeconds_ = frameSeconds; }
  void SceneLoaded(Scene& scene) override;
  void EndFrame(Scene& scene) override;

  void Start();
  /// Stops checking; writes what was seen to `summary`.
  void Stop(std::string& summary);
  const std::string& breach() const { return breach_; }

  /// The longest a panel's opening or closing may take: its 0.5 s tween and a slow frame.
  static constexpr double kTweenSeconds = 0.5 + 0.25;
  /// How long past its reward a video may stay: the player closes it then.
  static constexpr double kReactionSeconds = 0.5;

private:
  /// A retained-UI panel that opens and closes by its scale.
  struct Panel {
    const char* name;
    Ref<GameObject> object;
    double tweening = 0;  ///< seconds it has been neither closed nor fully open
    int opened = 0;
    bool wasUp = false;
  };
  void Breach(const std::string& what);
  void CheckAdvert();
  /// Updates `p`; whether it is on screen at all.
  bool Follow(Panel& p);
  bool Covers(const Panel& over, const Panel& under) const;

  bool checking_ = false;
  std::string breach_;
  float frameSeconds_ = 0;
  long frames_ = 0;
  double longestAdvert_ = 0;
  int adverts_ = 0;
  bool advertUp_ = false;

  Ref<HUD> hud_;
  Ref<HighScoreEntry> nameBox_;
  Ref<LocalBoardScreen> localBoard_;
  Panel offer_{"the video offer", {}}, gameOver_{"the game-over panel", {}},
      levelUp_{"the level-complete panel", {}}, pause_{"the pause panel", {}};
  int nameBoxes_ = 0, nameBoxesThisRun_ = 0;
  bool nameBoxWasUp_ = false;
};
