#pragma once
/// The player's vehicle classes (steering, camera feedback, engine sound) registered with the reflection table.
void RegisterVehicleTypes();
