/* A tiny host built against the installed files only: it calls a few functions of each library
 * and checks their answers. Exit status 0 when every answer is right. */
#include <stdio.h>
#include <string.h>

#include "account_agent/account_agent.h"
#include "trellis/trellis.h"

static int failures = 0;

static void expect(int ok, const char* what) {
  printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) {
    ++failures;
  }
}

int main(void) {
  char text[64];
  expect(formatSize(1536, text, sizeof text) == 6 && strcmp(text, "1.50KB") == 0,
         "formatSize(1536) is 1.50KB");
  expect(compareVersion("125.0.6422.62", "125.0.6422.61") != 0, "compareVersion sees the newer");

  WndParam param;
  expect(ParseWndInitParam("{\"x\":12,\"y\":200,\"is_child\":true}", &param) && param.x == 12 &&
             param.y == 200 && param.is_child,
         "ParseWndInitParam reads the placement");
  expect(messageID == 4369, "exported data: messageID");

  /* Without a cookie the account agent has nothing to drop, and never calls back. */
  loginout();
  expect(1, "loginout returns");
  return failures == 0 ? 0 : 1;
}
