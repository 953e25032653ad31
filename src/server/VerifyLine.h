#pragma once
/// The verifier's last line on stdout, as the game prints it:
///   verify result=verified level=1 scene=3 score=1234 claimed=1234 frames=10800 hashes=36/36 bot=no run=<hex> reason=""
#include <optional>
#include <string>

#include "server/Storage.h"

/// The verdict the output's last "verify " line gives, or nothing when there is no such line or it lacks a
/// field the server needs (result, level, score, run, bot; a rejection's reason).
std::optional<Verdict> ParseVerifyOutput(const std::string& output);
