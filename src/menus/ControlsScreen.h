#pragma once
/// The controls screen, opened from the menu's settings panel: steering sensitivity, tilt calibration,
/// the steering input, the two volumes and rumble. Every choice is saved at once in the preference store
/// (platform/Controls.h); the defaults are the game's original behaviour. On the first start the help shows
/// the controls of the input in use; a tap anywhere or the back key dismisses it.
#include <cstdint>

#include "platform/Describe.h"

class ControlsScreen : public Component {
public:
  Ref<GameObject> Panel, HelpPanel;
  Ref<GameObject> SensitivitySlider, MusicSlider, EffectsSlider;
  Ref<GameObject> SensitivityValue, CalibrationStatus, SteerLabel, RumbleLabel, HelpText;

  void Start() override;
  void Update() override;

  void Show();
  void Close();
  void SetSensitivity(float value);
  void Calibrate();
  void ResetCalibration();
  void NextSteerChoice();
  void SetMusicVolume(float value);
  void SetEffectsVolume(float value);
  void ToggleRumble();
  void ShowHelp();
  void CloseHelp();

  static void Reflect(TypeBuilder<ControlsScreen>& t);

private:
  void Refresh();
  uint64_t clicksAtHelp_ = 0;
};
