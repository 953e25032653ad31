#pragma once
/// The game's advert and leaderboard classes registered with the reflection table.
void RegisterGameServiceTypes();
