#pragma once
/// The keys screen, opened from the controls screen: the player binds a key to steer left, steer right,
/// pause and back. A row's button waits for the next key (Escape gives up); the bindings are saved at once.
#include "platform/Controls.h"
#include "platform/Describe.h"

class KeysScreen : public Component {
public:
  Ref<GameObject> Panel;
  Ref<GameObject> SteerLeftLabel, SteerRightLabel, PauseLabel, BackLabel, Status;

  ~KeysScreen() override;
  void Start() override;
  void Update() override;

  void Show();
  void Close();
  void BindSteerLeft() { Capture(controls::Action::SteerLeft); }
  void BindSteerRight() { Capture(controls::Action::SteerRight); }
  void BindPause() { Capture(controls::Action::Pause); }
  void BindBack() { Capture(controls::Action::Back); }
  void ResetKeys();

  static void Reflect(TypeBuilder<KeysScreen>& t);

private:
  void Capture(controls::Action a);
  void StopCapture();
  void Refresh();
  int capturing_ = -1;  ///< the action waiting for its key, or −1
};
