#pragma once

#include <QVariant>

#include <optional>

#include "platform/base/json_reader.h"

namespace platform {

// JSON values as D-Bus carries them in named-connection calls, and back. Booleans, integers
// (x, or t past the int64 range), doubles and strings go as themselves, objects as a{sv}, arrays
// as av; a null, which D-Bus cannot carry, goes as an empty string. No value when a text or a
// key holds a NUL (D-Bus texts end at the first one, so the value would arrive cut), or when the
// value nests deeper than a D-Bus message may (some 20 levels of objects).
std::optional<QVariant> jsonToDBus(const Json& value);

// A value of an arriving call: the basic types above and the integer kinds of every width, arrays
// of any element type, dictionaries with text keys (as Qt hands them over, unconverted or inside
// variants); anything else (structures, object paths, byte arrays) reads as null.
Json jsonFromDBus(const QVariant& value);

}  // namespace platform
