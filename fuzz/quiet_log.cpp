// Linked into every target: log lines are still formatted and masked, then dropped. Handed to
// the log's writer thread, they would be freed after the run that made them, which libFuzzer
// takes for a leak and checks for (stopping every thread) after nearly every run.
#include <string>

#include "platform/base/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setLogSink([](const std::string&) {});
  return 0;
}
