#pragma once
/// The player's own choices of control and sound, kept in the preference store. A missing key means the
/// game's original behaviour, so a player who never opens the settings screen plays exactly as before.
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/Prefs.h"

namespace controls {

/// Which input steers. `Auto` is the original choice: the tilt sensor when there is one, else the keys,
/// the gamepad and (by the "input.steer" setting) the mouse.
enum class Steer : int { Auto = 0, Tilt, Keys, Touch, Mouse, Count };
/// "Auto", "Tilt", "Keys", "Touch buttons", "Mouse".
const char* SteerLabel(Steer s);

inline constexpr IntKey kSensitivity{"ControlSensitivity"};  ///< percent of the original steering
inline constexpr IntKey kNeutralX{"ControlNeutralX"};        ///< the calibrated neutral gravity, in 1/1000 g
inline constexpr IntKey kNeutralY{"ControlNeutralY"};
inline constexpr IntKey kNeutralZ{"ControlNeutralZ"};
inline constexpr IntKey kSteer{"ControlSteer"};              ///< a `Steer`
inline constexpr IntKey kMusicVolume{"MusicVolume"};         ///< percent, looping sounds (engine, rain, siren)
inline constexpr IntKey kEffectsVolume{"EffectsVolume"};     ///< percent, one-off sounds
inline constexpr IntKey kRumble{"RumbleEnabled"};            ///< 0 turns gamepad rumble and vibration off
inline constexpr StringKey kKeyLeft{"KeySteerLeft"};         ///< key names as the window reports them
inline constexpr StringKey kKeyRight{"KeySteerRight"};
inline constexpr StringKey kKeyPause{"KeyPause"};
inline constexpr StringKey kKeyBack{"KeyBack"};
inline constexpr StringKey kPlayerName{"PlayerName"};        ///< the name last given to a high score
inline constexpr IntKey kHelpSeen{"HelpSeen"};               ///< 1 once the first-run help was shown

/// Declares the types of the keys above to the store (once at start-up).
void DeclareKeys();

inline constexpr float kMinSensitivity = 0.25f, kMaxSensitivity = 3.f;
float Sensitivity();
void SetSensitivity(float s);

/// The gravity direction the player holds as "straight on"; (0, −1, 0) until calibrated.
Vector3 Neutral();
/// The reading becomes neutral (a reading with no clear direction is refused: false).
bool Calibrate(Vector3 reading);
void ResetCalibration();
bool Calibrated();

/// A tilt sensor's reading as the player tuned it: turned so that the neutral pose reads upright, and its
/// sideways share scaled by the sensitivity. The identity while both are at their defaults.
Vector3 Tune(Vector3 reading, Vector3 neutral, float sensitivity);

/// What a key the player binds does. The game's own keys (Left/A, Right/D, Escape) keep working; a bound key
/// adds to them, and takes over a game key it names.
enum class Action : int { SteerLeft, SteerRight, Pause, Back, Count };
/// "Steer left", "Steer right", "Pause", "Back".
const char* ActionLabel(Action a);
/// The key bound to the action, as the window names it; empty when the player bound none.
std::string BoundKey(Action a);
/// Key names compare without regard to case ("escape" is the window's "Escape").
bool SameKeyName(std::string_view a, std::string_view b);
/// Binds the key to the action, and unbinds it from any other (one key, one action).
void BindKey(Action a, std::string_view name);
/// Forgets every bound key.
void ResetKeys();
/// Every key that does the action, for the screens: the bound one, then the game's own that no binding
/// took over ("J / Left / A"); "none" when no key does it.
std::string KeysFor(Action a);

Steer SteerChoice();
void SetSteerChoice(Steer s);

float MusicVolume();
float EffectsVolume();
bool RumbleOn();

}  // namespace controls
