#pragma once

#include <cstddef>
#include <cstdint>

#include "gesture_agent/rules/action_services.h"

// The entry of the script engine module (strokely_script_engine.so), which the agent loads only
// when a rule first runs a script. Plain C linkage, so that the agent finds it by name.
extern "C" {

// The name the agent looks the entry up by.
inline constexpr char kEvaluateScriptSymbol[] = "strokely_evaluate_script";

// Runs `size` bytes of JavaScript at `source` in a fresh engine and fills `result`; a run still
// going after `time_limit_ms` (none when 0 or less) is stopped and fails.
using EvaluateScriptFunction = void (*)(const char* source,
                                        size_t size,
                                        int64_t time_limit_ms,
                                        gesture::ScriptResult* result);

__attribute__((visibility("default"))) void strokely_evaluate_script(const char* source,
                                                                     size_t size,
                                                                     int64_t time_limit_ms,
                                                                     gesture::ScriptResult* result);
}
