#ifndef ACCOUNT_AGENT_ACCOUNT_AGENT_H_
#define ACCOUNT_AGENT_ACCOUNT_AGENT_H_

/*
 * libaccount_agent: fetches the signed-in user's profile and group list from the service's web
 * API with the browser's cookie and hands both response bodies to the host, unread.
 *
 * Every function may be called from any host thread and returns at once. Texts are
 * NUL-terminated UTF-8; a null text counts as "". The callback always runs on the main thread
 * (the thread that iterates the default GLib main context).
 */

#include <stdint.h>

#include "trellis/export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Receives one request's answer: the update flag given with it (1 or 0), a value that is always
 * 0, then the profile body and the group-list body with their byte lengths. A part that could
 * not be fetched is "". The texts are valid only during the call. */
typedef void (*AccountInfoCallback)(int32_t update,
                                    int32_t reserved,
                                    const char* user_info,
                                    int32_t user_info_length,
                                    const char* group_info,
                                    int32_t group_info_length);

/* Keeps the browser's cookie for the service; later requests send it. */
TRELLIS_EXPORT void login_from_cookie(const char* cookie);

/* Forgets the cookie and drops the requests that have not started; running ones still answer. */
TRELLIS_EXPORT void loginout(void);

/* Queues one request for the profile and the group list; non-zero `is_test_environment` uses the
 * test environment's hosts. Ignored (no callback) while no cookie is kept. */
TRELLIS_EXPORT void get_user_info(int32_t is_test_environment,
                                  int32_t update,
                                  AccountInfoCallback callback);

#ifdef __cplusplus
}
#endif

#endif /* ACCOUNT_AGENT_ACCOUNT_AGENT_H_ */
