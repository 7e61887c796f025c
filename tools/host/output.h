#pragma once

#include <nlohmann/json.hpp>

// Everything the host prints: one JSON object per line on standard output, whole lines only.
namespace output {

void printLine(const nlohmann::ordered_json& line);

// A callback from a library: (library, command, data, user data).
void printCallback(const char* library,
                   int command,
                   const char* data,
                   int length,
                   const void* user_data);

// The result of a function the host called itself.
void printResult(const char* library, const char* function, const nlohmann::ordered_json& result);

void printError(const std::string& message);

}  // namespace output
