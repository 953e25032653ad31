#include "app/Modules.h"

void RegisterAudioTypes() {}
void InstallAudio(Engine&) {}
