#pragma once
/// The game's advert and game-services components register in two groups: the advert manager of the game
/// scenes, and the leaderboard and banner components of the menus.
void RegisterAdManagerTypes();
void RegisterLeaderboardAndBannerTypes();
