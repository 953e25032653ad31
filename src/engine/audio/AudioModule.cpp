/*
 * Makes audio sources creatable by name and adds their playback system.
 */
#include "engine/audio/AudioModule.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "platform/Audio.h"

void RegisterAudioTypes() { RegisterClass<AudioSource>("AudioSource"); }

// Construction already opens the sound device if EnableDevice(true) came earlier.
void InstallAudio(Engine& engine) { engine.AddSystem(std::make_unique<audio::AudioSystem>()); }
