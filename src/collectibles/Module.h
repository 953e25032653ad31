#pragma once
/// The pickup classes (coin columns, counters, pickup animations, score pops) registered with the reflection table.
void RegisterCollectibleTypes();
