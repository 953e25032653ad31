#pragma once
/// Setting up the game on an engine: the one list of registered classes and the subsystems.
class Engine;

/// Registers every engine and game class with the reflection table (once per process).
void RegisterAllTypes();
/// Adds the subsystems (physics, audio, GUI, tweens, adverts, game services) to an engine.
void InstallSystems(Engine& engine);
