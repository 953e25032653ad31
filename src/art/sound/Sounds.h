#pragma once
/// The game's sound clips, synthesised as PCM when first asked for (Assets "AudioClip" by name).
#include <memory>
#include <span>

class AudioClip;

/// Declares every clip to the asset library (once; later calls do nothing).
void DeclareSounds();

namespace sounds {
struct Entry {
  const char* name;
  bool loop;  ///< made to repeat without a seam
  std::unique_ptr<AudioClip> (*make)();
};
/// Every clip the game can find by name.
std::span<const Entry> All();

std::unique_ptr<AudioClip> EngineStartAuto();
std::unique_ptr<AudioClip> EngineLoopAuto();
std::unique_ptr<AudioClip> EngineStartCar();
std::unique_ptr<AudioClip> EngineLoopCar();
std::unique_ptr<AudioClip> Humming();
std::unique_ptr<AudioClip> Horn1();
std::unique_ptr<AudioClip> Horn2();
std::unique_ptr<AudioClip> Horn3();
std::unique_ptr<AudioClip> Siren();
std::unique_ptr<AudioClip> AmbulanceSiren();
std::unique_ptr<AudioClip> Crash();
std::unique_ptr<AudioClip> Coin();
std::unique_ptr<AudioClip> Fuel();
std::unique_ptr<AudioClip> Star();
std::unique_ptr<AudioClip> Rain();
std::unique_ptr<AudioClip> Click();
}  // namespace sounds
