#pragma once
/// Registers the audio sources with the reflection table; installs the mixer.
class Engine;

void RegisterAudioTypes();
void InstallAudio(Engine& engine);
