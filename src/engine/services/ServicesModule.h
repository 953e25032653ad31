#pragma once
/// Registers the advert and game-services classes with the reflection table; installs the demo advert network and the local game services.
class Engine;

void RegisterServiceTypes();
void InstallServices(Engine& engine);
