#pragma once

#include <string>
#include <string_view>

namespace trellis {

// Byte count with two decimals and its unit, no space: 1536 gives "1.50KB".
std::string formatSize(double bytes);

// True when dotted version `a` is newer than `b`, component by component by leading integer.
bool compareVersion(std::string_view a, std::string_view b);

// "http://rest" longer than 7 characters becomes "https://rest"; anything else is unchanged.
std::string httpToHttps(std::string_view url);

// MD5 of the text's bytes as 32 upper-case hexadecimal digits.
std::string md5(std::string_view text);

// Deletes a file or a folder with its content inside the user's temporary folder
// (MAC_CHROMIUM_TMPDIR, else platform::temporaryDirectory()), where the library keeps its cached
// files. A path
// elsewhere, or the temporary folder itself, is refused with a log line: the host passes paths
// in, and no text may make the library delete the user's files. Silent otherwise.
void removeFile(const std::string& path);

}  // namespace trellis
