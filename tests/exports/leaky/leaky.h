/* A deliberately faulty library for the export check's own test: `declared_and_listed` is the
 * designed surface; the library also leaks `undeclared_helper`, and the header and the version
 * script each name a function the other lacks. */
#include "trellis/export.h"

TRELLIS_EXPORT int declared_and_listed(int value);
TRELLIS_EXPORT extern const char declared_table[];
TRELLIS_EXPORT void declared_only(void);
