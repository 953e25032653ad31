#pragma once
/// Each module registers its classes with the reflection table and installs its subsystems.
class Engine;

void RegisterPhysicsTypes();
void InstallPhysics(Engine& engine);
void RegisterAudioTypes();
void InstallAudio(Engine& engine);
void RegisterRenderTypes();
void InstallRender(Engine& engine);
void RegisterUiTypes();
void InstallUi(Engine& engine);
void RegisterServiceTypes();
void InstallServices(Engine& engine);
/// The on-screen notice while progress cannot be saved (installed last: it draws over everything).
void InstallSaveNotice(Engine& engine);
/// Declares every procedural mesh, texture, sprite and sound clip to the asset library.
void DeclareArt();
/// The game's components, one call per subsystem folder.
void RegisterRunTypes();
void RegisterVehicleTypes();
void RegisterCollectibleTypes();
void RegisterHudTypes();
void RegisterBarTypes();
void RegisterEnvironmentTypes();
void RegisterMenuTypes();
void RegisterGameServiceTypes();
