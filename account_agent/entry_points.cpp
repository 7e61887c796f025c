// The exported C functions: each logs its call and hands its copied arguments to UserManager.

#include "account_agent/account_agent.h"
#include "account_agent/user_manager.h"
#include "platform/base/log.h"
#include "platform/base/secret_mask.h"
#include "platform/base/utf8.h"

using account_agent::UserManager;
using platform::logf;

extern "C" {

// The cookie is replaced by the mask here because it becomes a registered secret only inside
// LoginFromCookie, after this line has been written.
TRELLIS_EXPORT void login_from_cookie(const char* cookie) {
  logf("dylib:[%s %d]cookie is %.*s start+++++++", __func__, __LINE__,
       static_cast<int>(platform::kMaskedValue.size()), platform::kMaskedValue.data());
  UserManager::getInstance().LoginFromCookie(platform::hostText(cookie));
  logf("dylib:[%s %d]end", __func__, __LINE__);
}

TRELLIS_EXPORT void loginout(void) {
  logf("dylib:[%s %d] start--------", __func__, __LINE__);
  UserManager::getInstance().Logout();
  logf("dylib:[%s %d] end", __func__, __LINE__);
}

// Returns once the request is queued. The callback comes later on the main thread, and does not
// come at all while no cookie is stored. Any non-zero flag counts as set, so 2 selects the test
// hosts just as 1 does.
TRELLIS_EXPORT void get_user_info(int32_t is_test_environment,
                                  int32_t update,
                                  AccountInfoCallback callback) {
  const char* environment = is_test_environment != 0 ? "rc" : "not rc";
  const char* update_text = update != 0 ? "y" : "n";
  logf("dylib:[%s %d]Zelkrc=%s update=%s ******", __func__, __LINE__, environment, update_text);
  UserManager::getInstance().GetUserInfo(is_test_environment != 0, update != 0, callback);
  // Marks the end of queueing, not the answer, so it may appear before or amid the worker's lines.
  logf("dylib:[%s %d]Zelkrc=%s update=%s ------------------>", __func__, __LINE__, environment,
       update_text);
}

}  // extern "C"
