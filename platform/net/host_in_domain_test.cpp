/*
 * Runs hostIsWithinDomain() over a table of host and domain pairs, including look-alike names,
 * empty names and differences in case or final dots.
 */
#include "platform/net/host_in_domain.h"

#include <gtest/gtest.h>

namespace platform::net {
namespace {

TEST(HostInDomainTest, MatchesWholeLabelsOnly) {
  struct Case {
    const char* host;
    const char* domain;
    bool within;
  };
  // In the last case only one of the two dots is removed, so "zelk.example." is one character
  // longer than the domain and has 'z' where the separating dot must be.
  const Case cases[] = {
      {"zelk.example", "zelk.example", true},
      {"img.zelk.example", "zelk.example", true},
      {"a.b.zelk.example", "zelk.example", true},
      {"IMG.Zelk.Example", "zelk.example", true},
      {"img.zelk.example.", "zelk.example", true},
      {"img.zelk.example", "ZELK.example.", true},
      {"evil-zelk.example", "zelk.example", false},
      {"evilzelk.example", "zelk.example", false},
      {"zelk.example.evil.example", "zelk.example", false},
      {"example", "zelk.example", false},
      {"zelk.example", "", false},
      {"", "zelk.example", false},
      {"zelk.example..", "zelk.example", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hostIsWithinDomain(c.host, c.domain), c.within) << c.host << " in " << c.domain;
  }
}

}  // namespace
}  // namespace platform::net
