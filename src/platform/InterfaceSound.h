#pragma once
/// The interface's own sounds: the click every button gives when it acts. They belong to no scene, so the
/// click of a button that changes the scene sounds to its end; they play in the middle, under the effects
/// volume and the listener's.
#include <cstdint>
#include <span>

class AudioClip;

namespace InterfaceSound {
/// A button acted: its short click (the art's "click").
void ButtonClick();

struct Playing {
  const AudioClip* clip = nullptr;
  double time = 0;  ///< seconds played
  uint32_t serial = 0;
};
/// What still sounds (the audio system mixes it).
std::span<const Playing> Now();
/// Moves their clocks on by `seconds` of real time; ended ones go.
void Advance(double seconds);
}  // namespace InterfaceSound
