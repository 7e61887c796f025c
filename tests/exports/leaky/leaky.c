/*
 * Defines a constant string and two integer functions that share no state.
 */
#include "tests/exports/leaky/leaky.h"

const char declared_table[] = "table";

int declared_and_listed(int value) {
  return value + 1;
}

TRELLIS_EXPORT int undeclared_helper(int value) {
  return value * 2;
}
