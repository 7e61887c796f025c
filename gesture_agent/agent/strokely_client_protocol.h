#pragma once

#include "platform/base/json_reader.h"

namespace gesture {

// What the browser can ask of the agent: new settings.
class StrokelyClientProtocol {
 public:
  // Applies the settings object the browser posted; unknown keys and values of the wrong kind
  // are ignored.
  virtual void setGestureConfig(const platform::Json& config) = 0;

 protected:
  ~StrokelyClientProtocol() = default;
};

}  // namespace gesture
