/*
 * Pairs each sound name with the function that synthesises it, and registers a factory per name so
 * that a clip is built when the asset store calls for it.
 */
#include "art/sound/Sounds.h"

#include "art/sound/Synth.h"
#include "platform/Assets.h"
#include "platform/Audio.h"

namespace sounds {
namespace {
// The flag marks clips whose generators build a seamless period, as Rain does by wrapping its
// drops; the others fade or gate to silence.
const Entry kSounds[] = {
    {"engine_start_auto", false, &EngineStartAuto},
    {"engine_loop_auto", true, &EngineLoopAuto},
    {"engine_start_car", false, &EngineStartCar},
    {"engine_loop_car", true, &EngineLoopCar},
    {"humming", true, &Humming},
    {"horn_1", false, &Horn1},
    {"horn_2", false, &Horn2},
    {"horn_3", false, &Horn3},
    {"siren", true, &Siren},
    {"ambulance_siren", true, &AmbulanceSiren},
    {"crash", false, &Crash},
    {"coin", false, &Coin},
    {"fuel", false, &Fuel},
    {"star", false, &Star},
    {"rain", true, &Rain},
    {"click", false, &Click},
};
}  // namespace

std::span<const Entry> All() { return kSounds; }
}  // namespace sounds

void DeclareSounds() {
  // Declaring again would throw away clips that sources already point at.
  static bool declared = false;
  if (declared) return;
  declared = true;
  // Captures copies of the entry's fields, so the factory does not depend on the loop variable.
  for (const sounds::Entry& e : sounds::All())
    Assets::Get().Declare("AudioClip", e.name, [make = e.make, loop = e.loop]() -> std::unique_ptr<Asset> {
      std::unique_ptr<AudioClip> clip = make();
      synth::Settle(clip->data, loop);
      return clip;
    });
}
