#pragma once
/// A hang-up (the terminal closed, the session ended), a termination or an interrupt ends the game as closing
/// its window does: the frame loop stops and exit saves the store. A second such signal ends it at once.

/// Installs the handlers (before the window, whose library then leaves them in place).
void CatchQuitSignals();
/// Whether one of those signals came.
bool QuitSignalled();
