#pragma once
/// Registers the renderers, lights, cameras and particle settings with the reflection table; installs per-scene render settings.
class Engine;

void RegisterRenderTypes();
void InstallRender(Engine& engine);
