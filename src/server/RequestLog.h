#pragma once
/// The server's log: one JSON object a line on stderr (one line per request, one per verdict), written
/// whole under a lock so lines of different threads never mix. Tokens and replays are never logged.
#include <nlohmann/json.hpp>
#include <string>

void LogEvent(const std::string& event, nlohmann::json fields);
