// The player's control tuning and the rumble seam, pinned down without a scene.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/Controls.h"
#include "platform/Haptics.h"
#include "platform/Input.h"
#include "platform/Prefs.h"

namespace {
// The reading of a device held upright, with gravity along minus y. Tune maps whatever pose was
// calibrated onto this vector, so it serves both as the neutral pose that changes nothing and as
// the expected result.
constexpr Vector3 kUpright{0, -1, 0};

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}
}  // namespace

// The comparison is exact on purpose: turning or normalising the vector, even by next to nothing,
// could change its last bits. The third reading is only about 0.87 long, so a hidden normalisation
// would show.
TEST(PlayerControls, UntunedReadingsPassThroughBitForBit) {
  for (Vector3 a : {Vector3(0.3f, -0.95f, 0.1f), Vector3(-1, 0, 0), Vector3(0.123456f, -0.5f, -0.7f)}) {
    const Vector3 t = controls::Tune(a, kUpright, 1);
    EXPECT_EQ(t.x, a.x);
    EXPECT_EQ(t.y, a.y);
    EXPECT_EQ(t.z, a.z);
  }
}

TEST(PlayerControls, TheCalibratedPoseReadsUprightAndARollToTheDevicesRightSteersRight) {
  const Vector3 poses[] = {math::Normalized({0.5f, -0.866f, 0}), {0, 0, -1}, math::Normalized({-0.3f, -0.6f, 0.7f})};
  for (Vector3 neutral : poses) {
    ExpectNear(controls::Tune(neutral, neutral, 1), kUpright);
    // The device's x axis with its share along the neutral pose taken out, which needs a neutral
    // of length one. For (0.5, -0.866, 0) this leaves (0.75, 0.433, 0), normalised to (0.866, 0.5,
    // 0), at right angles to the pose.
    const Vector3 right = glm::normalize(Vector3(1, 0, 0) - neutral.x * neutral);
    const Vector3 rolled = glm::normalize(neutral + 0.2f * right);
    // The roll has a sideways share of 0.2 / sqrt(1.04), about 0.196, so 0.15 leaves room for
    // rounding but still catches a wrong sign or axis.
    EXPECT_GT(controls::Tune(rolled, neutral, 1).x, 0.15f) << neutral.x << " " << neutral.y << " " << neutral.z;
    const Vector3 rolledLeft = glm::normalize(neutral - 0.2f * right);
    EXPECT_LT(controls::Tune(rolledLeft, neutral, 1).x, -0.15f);
  }
  // Held upside down and calibrated so, it reads upright too.
  ExpectNear(controls::Tune({0, 1, 0}, {0, 1, 0}, 1), kUpright);
}

TEST(PlayerControls, SensitivityScalesTheSidewaysShareOnly) {
  const Vector3 a{0.2f, -0.97f, 0.1f};
  // Only x grows, 0.2 * 2.5 = 0.5. The result is not normalised again, or y and z would shrink.
  const Vector3 t = controls::Tune(a, kUpright, 2.5f);
  EXPECT_FLOAT_EQ(t.x, 0.5f);
  EXPECT_EQ(t.y, a.y);
  EXPECT_EQ(t.z, a.z);
}

TEST(PlayerControls, StoredChoicesAreBoundedAndDefaultsLeaveNoKey) {
  Prefs::DeleteAll();
  EXPECT_EQ(controls::Sensitivity(), 1);
  // Written past SetSensitivity, so it is the reading side that must bound the value.
  Prefs::Set(controls::kSensitivity, 100000);
  EXPECT_EQ(controls::Sensitivity(), controls::kMaxSensitivity);
  // Choosing the default removes the stored 100000 instead of storing a 1 over it.
  controls::SetSensitivity(1);
  EXPECT_FALSE(Prefs::Has(controls::kSensitivity));
  // A number that stands for no steering choice falls back to Auto.
  Prefs::Set(controls::kSteer, 42);
  EXPECT_EQ(controls::SteerChoice(), controls::Steer::Auto);
  Prefs::Set(controls::kMusicVolume, -5);
  EXPECT_EQ(controls::MusicVolume(), 0);
  // A stored neutral with no length is no calibration at all.
  Prefs::Set(controls::kNeutralX, 0);
  Prefs::Set(controls::kNeutralY, 0);
  Prefs::Set(controls::kNeutralZ, 0);
  EXPECT_FALSE(controls::Calibrated());
  EXPECT_FALSE(controls::Calibrate({0, 0, 0}));
  // Besides a vector without length, one with a NaN part is refused.
  EXPECT_FALSE(controls::Calibrate({std::nanf(""), -1, 0}));
  // The length of the reading does not matter: the neutral is normalised, so -9.81 along z comes
  // back as -1.
  EXPECT_TRUE(controls::Calibrate({0, 0, -9.81f}));
  ExpectNear(controls::Neutral(), {0, 0, -1});
  Prefs::DeleteAll();
}

TEST(PlayerControls, RumbleRequestsReachTheDeviceBoundedAndNotWhenTurnedOff) {
  Prefs::DeleteAll();
  std::vector<std::pair<float, int>> played;
  Haptics::SetDevice([&](float s, int ms) { played.push_back({s, ms}); });
  // The count runs on over the whole process, so only the difference is compared.
  const int before = Haptics::requestCount();
  Haptics::Rumble(0.5f, 100);
  Haptics::Rumble(7, 100000);
  Haptics::Rumble(std::nanf(""), 100);  // a broken request is dropped
  Haptics::Rumble(1, 0);
  Prefs::Set(controls::kRumble, 0);
  Haptics::Rumble(1, 100);
  // The device callback holds a reference to the local vector, so it must be taken away before the
  // test ends.
  Haptics::SetDevice(nullptr);
  // Only the first two requests count: the NaN one, the one of zero length and the one made while
  // rumble was off are dropped before the counter.
  EXPECT_EQ(Haptics::requestCount() - before, 2);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0], (std::pair<float, int>{0.5f, 100}));
  // Strength 7 is cut to 1 and 100000 ms to 2000.
  EXPECT_EQ(played[1], (std::pair<float, int>{1.f, 2000}));
  Prefs::DeleteAll();
}

TEST(PlayerControls, NamedKeysGoThroughTheBindingsOneKeyOneAction) {
  Prefs::DeleteAll();
  // A reference to the one shared input state: assigning a new State clears the held keys and
  // flags for everyone, but leaves the key bindings as they are.
  Input::State& in = Input::state();
  in = Input::State{};
  // Nothing bound: the window maps the key as always.
  EXPECT_FALSE(Input::SetNamedKey("J", true));
  controls::BindKey(controls::Action::SteerLeft, "J");
  controls::BindKey(controls::Action::Pause, "P");
  EXPECT_TRUE(Input::SetNamedKey("j", true));  // names compare without case
  EXPECT_TRUE(in.keys[int(Input::Key::BoundLeft)]);
  // The release of a bound key is consumed too, and must clear the flag the press set.
  EXPECT_TRUE(Input::SetNamedKey("J", false));
  EXPECT_FALSE(in.keys[int(Input::Key::BoundLeft)]);
  EXPECT_TRUE(Input::SetNamedKey("P", true));
  EXPECT_TRUE(Input::pauseKeyDown());
  // Bound again elsewhere, the key leaves its old action.
  controls::BindKey(controls::Action::Back, "J");
  EXPECT_TRUE(controls::BoundKey(controls::Action::SteerLeft).empty());
  EXPECT_TRUE(Input::SetNamedKey("J", true));
  EXPECT_TRUE(in.backDown);
  // A focused text field types the keys.
  in = Input::State{};
  in.textWanted = true;
  // P is still bound to Pause from above; false hands the key back so that it can be typed.
  EXPECT_FALSE(Input::SetNamedKey("P", true));
  EXPECT_FALSE(Input::pauseKeyDown());
  // While the keys screen captures, the next key goes to it (its release is swallowed); Escape gives up.
  in = Input::State{};
  in.capturingKey = true;
  EXPECT_TRUE(Input::SetNamedKey("Space", true));
  EXPECT_FALSE(in.capturingKey);
  EXPECT_EQ(in.capturedKey, "Space");
  in.capturingKey = true;
  EXPECT_TRUE(Input::SetNamedKey("Escape", true));
  EXPECT_FALSE(in.capturingKey);
  // The earlier capture left "Space" here, so an empty name shows that Escape cleared it. Nor does
  // that Escape count as a press of Back.
  EXPECT_EQ(in.capturedKey, "");
  EXPECT_FALSE(in.backDown);
  controls::ResetKeys();
  EXPECT_FALSE(Input::SetNamedKey("P", true));
  in = Input::State{};
  Prefs::DeleteAll();
}

TEST(PlayerControls, TheScreensNameEveryKeyThatDoesTheAction) {
  using controls::Action;
  struct Case {
    const char *left, *right, *pause, *back;  // bound keys ("" for none)
    const char *steerLeft, *steerRight, *pauseKeys, *backKeys;
  };
  // In the third row D and A swap sides: each leaves the list of its old action, which keeps only
  // its arrow key. In the last row Left is already a key for steering left and is not repeated,
  // while Right goes to Pause and leaves steering right with D.
  const Case cases[] = {
      {"", "", "", "", "Left / A", "Right / D", "none", "Escape"},
      {"J", "", "P", "Q", "J / Left / A", "Right / D", "P", "Q / Escape"},
      // A game key bound to another action does that one alone; bound to its own, it is named once.
      {"D", "A", "", "", "D / Left", "A / Right", "none", "Escape"},
      {"Left", "", "Right", "", "Left / A", "D", "Right", "Escape"},
  };
  for (const Case& c : cases) {
    // Bindings are stored in the preferences, so each row must start without those of the row
    // before.
    Prefs::DeleteAll();
    const std::pair<Action, const char*> binds[] = {
        {Action::SteerLeft, c.left}, {Action::SteerRight, c.right}, {Action::Pause, c.pause}, {Action::Back, c.back}};
    for (const auto& [action, key] : binds) controls::BindKey(action, key);
    EXPECT_EQ(controls::KeysFor(Action::SteerLeft), c.steerLeft) << c.left;
    EXPECT_EQ(controls::KeysFor(Action::SteerRight), c.steerRight) << c.right;
    EXPECT_EQ(controls::KeysFor(Action::Pause), c.pauseKeys) << c.pause;
    EXPECT_EQ(controls::KeysFor(Action::Back), c.backKeys) << c.back;
  }
  Prefs::DeleteAll();
}
