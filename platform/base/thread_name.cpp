/*
 * Cuts the label to 15 bytes first, because pthread_setname_np() refuses a longer name outright.
 */
#include "platform/base/thread_name.h"

#include <pthread.h>

namespace platform {

void nameCurrentThread(const std::string& label) {
  pthread_setname_np(pthread_self(), label.substr(0, 15).c_str());
}

}  // namespace platform
