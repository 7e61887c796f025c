#pragma once

#include <string>

// A user's picture as PNG bytes: a head and shoulders in white on a colour taken from `seed`,
// `size` pixels square. Written without an image library (uncompressed deflate blocks).
std::string avatarPng(const std::string& seed, int size);
