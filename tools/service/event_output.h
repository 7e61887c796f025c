#pragma once

#include <nlohmann/json.hpp>

// Writes one JSON object per line on standard output, whole lines only, from any thread: what
// the service tells the test or script that started it.
void printEvent(const nlohmann::ordered_json& event);
