#pragma once
/// The on-screen notice while progress cannot be saved (installed last: it draws over everything).
class Engine;

void InstallSaveNotice(Engine& engine);
