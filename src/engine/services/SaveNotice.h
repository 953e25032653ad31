#pragma once
/// The on-screen notice while progress cannot be saved (installed last: it draws over everything).
#include <string>

class Engine;

void InstallSaveNotice(Engine& engine);
/// The same strip for the score file while the store saves: `title` over `reason`; an empty title clears it.
void ShowScoreProblem(std::string title, std::string reason);
