#pragma once

#include <cstddef>
#include <cstdint>

// Contents of the files the service serves without storing them: one pseudo-random block whose
// length is a prime, repeated, so that a range shifted by any power of two never matches.
class GeneratedFile {
 public:
  static void copy(uint64_t offset, char* out, size_t length);
};
