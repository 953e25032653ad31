#pragma once
/// The run's classes (World, hints, traffic, the police chase) registered with the reflection table.
void RegisterRunTypes();
