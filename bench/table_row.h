#pragma once

// One row of the table `./x bench` prints at the end: a measure, its figure, the figure of its
// peer (a program of the distribution doing the same job, measured in the same run), their
// ratio, the target and whether the figure holds it. Printed as one line
//   TABLE|measure|figure|peer|ratio|target|holds
// which the script collects; a bench without its peer says why in the peer column.

#include <cstdio>
#include <string>

namespace bench {

inline std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof(text), pattern, value);
  return text;
}

inline void printTableRow(const std::string& measure,
                          const std::string& figure,
                          const std::string& peer,
                          const std::string& ratio,
                          const std::string& target,
                          bool holds) {
  std::printf("TABLE|%s|%s|%s|%s|%s|%s\n", measure.c_str(), figure.c_str(), peer.c_str(),
              ratio.c_str(), target.c_str(), holds ? "yes" : "NO");
  std::fflush(stdout);
}

}  // namespace bench
