/* Drives libaccount_agent only through its exported C functions, as a browser does: the library
 * is loaded with dlopen, the calls come from host threads, the main thread runs the default GLib
 * context, and the service is a real HTTP server on 127.0.0.1 (the scenario service, started as a
 * child process). Log lines are read back from standard error (TRELLIS_LOG=stderr). */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <glib.h>
#include <poll.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/e2e/support/e2e_host.h"

#include "account_agent/account_agent.h"

/* Filled by dlsym in main before the first test. Taking the types from the header's declarations
   keeps the pointers in step with its signatures. */
static struct {
  __typeof__(login_from_cookie)* login_from_cookie;
  __typeof__(loginout)* loginout;
  __typeof__(get_user_info)* get_user_info;
} lib;

static char settings_path[256];
/* Set at the start of main; the callback compares its own thread with it. */
static pthread_t main_thread;

/* ---- answers, recorded on the main thread ---- */

typedef struct {
  int32_t update;
  int32_t reserved;
  /* Both texts are copies owned by the record and released by resetAnswers. */
  char* user_info;
  int32_t user_info_length;
  char* group_info;
  int32_t group_info_length;
  bool on_main_thread;
} Answer;

/* Enough for the small tests. The load test gets thousands of answers, of which only the first 16
   are stored and the rest just counted. */
enum { kMaxAnswers = 16 };
static Answer answers[kMaxAnswers];
static int answer_count;
static int answers_seen; /* all of them, also past the recorded ones */

/* Takes exactly `length` bytes and adds its own terminator, so the source need not be terminated.
   A null text or a length of zero or less gives an empty string that can still be freed. */
static char* copyText(const char* text, int32_t length) {
  char* copy = malloc((size_t)(length > 0 ? length : 0) + 1);
  if (text && length > 0)
    memcpy(copy, text, (size_t)length);
  copy[length > 0 ? length : 0] = '\0';
  return copy;
}

static void onAccountInfo(int32_t update,
                          int32_t reserved,
                          const char* user_info,
                          int32_t user_info_length,
                          const char* group_info,
                          int32_t group_info_length) {
  /* Counted before the limit check, so surplus answers are still noticed. */
  ++answers_seen;
  if (answer_count >= kMaxAnswers)
    return;
  Answer* a = &answers[answer_count++];
  a->update = update;
  a->reserved = reserved;
  a->user_info = copyText(user_info, user_info_length);
  a->user_info_length = user_info_length;
  a->group_info = copyText(group_info, group_info_length);
  a->group_info_length = group_info_length;
  a->on_main_thread = pthread_equal(pthread_self(), main_thread);
}

/* Leaves answers_seen alone, which runs on through all tests. The freed pointers stay in the
   array, so a record may be read only once answer_count covers it again. */
static void resetAnswers(void) {
  for (int i = 0; i < answer_count; ++i) {
    free(answers[i].user_info);
    free(answers[i].group_info);
  }
  answer_count = 0;
}

/* Both texts arrived whole, with their byte lengths, on the main thread. */
static bool wellFormed(const Answer* a) {
  /* The lengths are compared with the copies: a zero byte inside the text makes strlen shorter,
     and a negative length becomes a huge size_t, so both fail here. */
  return a->on_main_thread && a->reserved == 0 && (a->update == 0 || a->update == 1) &&
         (size_t)a->user_info_length == strlen(a->user_info) &&
         (size_t)a->group_info_length == strlen(a->group_info);
}

/* ---- the main loop ---- */

/* Iterates the main loop until `count` answers arrived, or 30 s pass. */
static bool waitForAnswers(int count) {
  gint64 end = g_get_monotonic_time() + 30 * G_USEC_PER_SEC;
  while (answer_count < count && g_get_monotonic_time() < end) {
    /* The iteration does not block, so the deadline is checked even when no event arrives; the
       short sleep avoids a busy loop. */
    if (!g_main_context_iteration(NULL, FALSE))
      g_usleep(1000);
  }
  return answer_count >= count;
}

/* ---- host calls, each made from a thread of the host's own ---- */

typedef enum { kLogin, kLogout, kGetUserInfo } Operation;

/* One host call packed for a thread: cookie matters only to a login, the two integers only to a
   user info request. */
typedef struct {
  Operation operation;
  const char* cookie;
  int32_t is_test_environment;
  int32_t update;
} Call;

static void* runCall(void* data) {
  const Call* call = data;
  switch (call->operation) {
    case kLogin:
      lib.login_from_cookie(call->cookie);
      break;
    case kLogout:
      lib.loginout();
      break;
    case kGetUserInfo:
      lib.get_user_info(call->is_test_environment, call->update, &onAccountInfo);
      break;
  }
  return NULL;
}

/* The main thread does not iterate meanwhile: an entry point that waited for it would hang. */
static void hostCall(Call call) {
  /* The thread reads `call` from this stack frame, which the join keeps alive. Joining also fixes
     the order: a login has returned before the next call starts. */
  pthread_t thread;
  pthread_create(&thread, NULL, runCall, &call);
  pthread_join(thread, NULL);
}

static void login(const char* cookie) {
  hostCall((Call){kLogin, cookie, 0, 0});
}
static void logout(void) {
  hostCall((Call){kLogout, NULL, 0, 0});
}
static void getUserInfo(int32_t is_test_environment, int32_t update) {
  hostCall((Call){kGetUserInfo, NULL, is_test_environment, update});
}

/* ---- the scenario service ---- */

static GPid service_pid;
/* The test's ends of the pipes: service_in feeds the child's standard input, service_out reads its
   standard output. */
static int service_in = -1;
static int service_out = -1;

/* Reads one line the service printed, waiting at most 30 s. */
static bool readServiceLine(char* line, size_t size) {
  size_t used = 0;
  /* Keeps one byte for the terminator. A line that fills the buffer is returned in pieces, the
     rest by the next call. */
  while (used + 1 < size) {
    struct pollfd fd = {service_out, POLLIN, 0};
    if (poll(&fd, 1, 30000) <= 0)
      return false;
    char c;
    /* Reading byte by byte leaves whatever follows the newline in the pipe for the next call. End
       of output counts as failure, even after part of a line. */
    if (read(service_out, &c, 1) != 1)
      return false;
    if (c == '\n')
      break;
    line[used++] = c;
  }
  line[used] = '\0';
  return true;
}

/* Skips other lines until the expected one comes; false once the service stays silent too long or
   closes its output. */
static bool waitForServiceLine(const char* expected) {
  char line[128];
  while (readServiceLine(line, sizeof line)) {
    if (strcmp(line, expected) == 0)
      return true;
  }
  return false;
}

/* A failed write is not reported here; it would show up in the caller as answers that do not come. */
static void tellService(const char* command) {
  ssize_t written = write(service_in, command, strlen(command));
  (void)written;
}

/* Returns the port, or 0 on failure. The service must print "port N" as its first line, which also
   shows that it is up. */
static int startService(const char* path) {
  char* argv[] = {(char*)path, NULL};
  GError* error = NULL;
  if (!g_spawn_async_with_pipes(NULL, argv, NULL, G_SPAWN_DEFAULT, NULL, NULL, &service_pid,
                                &service_in, &service_out, NULL, &error)) {
    fprintf(stdout, "FAILED: cannot start %s: %s\n", path, error->message);
    g_error_free(error);
    return 0;
  }
  char line[64];
  int port = 0;
  if (!readServiceLine(line, sizeof line) || sscanf(line, "port %d", &port) != 1)
    return 0;
  return port;
}

static void stopService(void) {
  close(service_in);
  int status = 0;
  waitpid(service_pid, &status, 0);
  close(service_out);
}

/* Points every account host at the service; the test environment's under "/rc". */
static bool writeSettings(int port) {
  /* The process id keeps test runs side by side from overwriting each other's settings. */
  snprintf(settings_path, sizeof settings_path, "/tmp/account_agent_entry_test_%d.json",
           (int)getpid());
  FILE* file = fopen(settings_path, "w");
  if (!file)
    return false;
  fprintf(
      file,
      "{\"kUserApiHost\":\"http://127.0.0.1:%d\",\"kUserApiTestHost\":\"http://127.0.0.1:%d/rc\","
      "\"kTeamSiteHost\":\"http://127.0.0.1:%d/\",\"kTeamSiteTestHost\":\"http://127.0.0.1:%d/rc\","
      "\"kAccountRequestTimeout\":20}",
      port, port, port, port);
  fclose(file);
  return setenv("TRELLIS_SETTINGS", settings_path, 1) == 0;
}

/* ---- log reading ---- */

/* ---- cases ---- */

static const char kProfileKey[] = "uk-e2e-0f9d2c";

static void testRequestWhileSignedOutNeverAnswers(void) {
  resetAnswers();
  getUserInfo(0, 1);
  /* Time for a wrong answer to turn up; without iterating the loop, one delivered through it would
     go unseen. */
  e2e_iterate_for(300);
  CHECK(answer_count == 0, "a request made before sign-in answered");
  /* A later request answers alone: the first was never queued. */
  login("SID=e2e-sid-probe-11; case=ok");
  /* The ignored request asked with update 1 and this one with 0, so the flag in the answer tells
     which of the two was served. */
  getUserInfo(0, 0);
  CHECK(waitForAnswers(1), "no answer after sign-in");
  e2e_iterate_for(200);
  CHECK(answer_count == 1, "%d answers, expected 1", answer_count);
  CHECK(answer_count >= 1 && answers[0].update == 0 && wellFormed(&answers[0]),
        "unexpected answer to the signed-in request");
  /* The same key must be missing from the log, which a later test checks. */
  CHECK(answer_count >= 1 && strstr(answers[0].user_info, kProfileKey) != NULL,
        "the host did not get the profile unchanged: %s", answers[0].user_info);
}

static void testProfileThatKeepsFailingIsTriedFiveTimesThenGroupsAreFetched(void) {
  resetAnswers();
  login("SID=e2e-sid-fail-22; case=fail");
  /* The service reports in the group answer how many profile requests it has counted, which is how
     the number of tries is seen from outside. */
  getUserInfo(0, 0);
  CHECK(waitForAnswers(1), "no answer for a failing profile");
  /* Without a new answer, slot 0 may still hold pointers that resetAnswers has freed. */
  if (answer_count < 1)
    return;
  CHECK(wellFormed(&answers[0]), "malformed answer");
  CHECK(answers[0].user_info_length == 0, "profile should be empty: %s", answers[0].user_info);
  /* The comma after the number keeps 5 from matching 50 or the like. */
  CHECK(strstr(answers[0].group_info, "\"case\":\"fail\"") != NULL &&
            strstr(answers[0].group_info, "\"profile_requests\":5,") != NULL,
        "groups should follow five profile tries: %s", answers[0].group_info);
}

static void testErrorPageWithABodyIsPassedThrough(void) {
  resetAnswers();
  login("SID=e2e-sid-error-33; case=error");
  getUserInfo(0, 1);
  CHECK(waitForAnswers(1), "no answer for an error page");
  if (answer_count < 1)
    return;
  CHECK(wellFormed(&answers[0]), "malformed answer");
  CHECK(strcmp(answers[0].user_info,
               "<html><body><h1>500 Internal Server Error</h1></body></html>") == 0,
        "error page not passed through: %s", answers[0].user_info);
  /* A response with a body ends the tries even when it is an error page, so the count stays at 1,
     against 5 for the failing profile. */
  CHECK(strstr(answers[0].group_info, "\"profile_requests\":1,") != NULL,
        "an answered error page must not be retried: %s", answers[0].group_info);
}

static void testFlagsAndEnvironments(void) {
  resetAnswers();
  login("SID=e2e-sid-flags-55; case=ok");
  /* Any non-zero flag counts as set: update 5 must come back as 1, and environment 7 must select
     the test hosts. */
  getUserInfo(0, 5);
  getUserInfo(7, 0);
  CHECK(waitForAnswers(2), "expected two answers, got %d", answer_count);
  /* The answers may come in either order, so each is recognised by the environment named in its
     texts. */
  for (int i = 0; i < answer_count; ++i) {
    const Answer* a = &answers[i];
    CHECK(wellFormed(a), "malformed answer %d", i);
    const bool prod = strstr(a->user_info, "\"env\":\"prod\"") != NULL &&
                      strstr(a->group_info, "\"env\":\"prod\"") != NULL;
    const bool rc = strstr(a->user_info, "\"env\":\"rc\"") != NULL &&
                    strstr(a->group_info, "\"env\":\"rc\"") != NULL;
    /* Each flag needs both texts to agree. A production profile with test groups leaves both
       false, and the check fails. */
    CHECK(prod != rc, "answer %d mixes environments: %s %s", i, a->user_info, a->group_info);
    CHECK(a->update == (prod ? 1 : 0), "update flag %d for the %s request", a->update,
          prod ? "production" : "test");
  }
}

static void testSignOutDropsQueuedRequestsAndRunningOnesStillAnswer(void) {
  resetAnswers();
  login("SID=e2e-sid-hold-44; case=hold");
  /* Two of the four are expected to run, held by the service, while the other two wait in the
     library's queue for the sign-out to drop them. */
  for (int i = 0; i < 4; ++i)
    getUserInfo(0, 1);
  /* Signing out before both have reached the service would leave it open which requests were
     running and which were queued. */
  CHECK(waitForServiceLine("held 2"), "two requests never reached the service");
  logout();
  getUserInfo(0, 1); /* signed out: ignored */
  tellService("release\n");
  CHECK(waitForAnswers(2), "the running requests did not answer");
  for (int i = 0; i < answer_count; ++i) {
    /* Still sent with the cookie they were queued with. */
    CHECK(strstr(answers[i].group_info, "\"case\":\"hold\"") != NULL &&
              strstr(answers[i].group_info, "\"profile_requests\":2,") != NULL,
          "running request %d: %s", i, answers[i].group_info);
  }
  /* Any request still queued would start ahead of this one and be counted before it. */
  login("SID=e2e-sid-hold-44; case=hold");
  /* The earlier requests used update 1, so 0 marks this one. Its count must be 3: the two released
     requests and itself. A single dropped request that still ran would make it 4. */
  getUserInfo(0, 0);
  CHECK(waitForAnswers(3), "no answer after signing in again");
  e2e_iterate_for(200);
  CHECK(answer_count == 3, "%d answers, expected 3", answer_count);
  CHECK(answer_count == 3 && answers[2].update == 0 &&
            strstr(answers[2].group_info, "\"profile_requests\":3,") != NULL,
        "a dropped request ran: %s", answer_count == 3 ? answers[2].group_info : "");
}

/* Must run after the five tests before it and ahead of the load test, whose login and logout would
   upset the exact counts. Adding a login or logout to an earlier test means changing the numbers
   here. */
static void testLogShowsEntriesButNoCookieOrProfileKey(void) {
  /* Every earlier call has answered; give the log thread time to write their last lines. */
  CHECK(e2e_wait_logged("dylib:[login_from_cookie ", 12), "login entry and exit lines missing");
  e2e_iterate_for(100);
  /* One login in each of the first four tests and two in the sign-out test make six, each with an
     entry and an exit line, hence 12 below. */
  CHECK(e2e_log_count("]cookie is *** start+++++++") == 6, "login entry lines");
  CHECK(e2e_log_count("dylib:[login_from_cookie ") == 12, "login entry and exit lines");
  /* Only the sign-out test has logged out so far. */
  CHECK(e2e_log_count(" start--------") == 1 && e2e_log_count("dylib:[loginout ") == 2,
        "logout lines");
  /* Just one request so far was for the test environment, and it had update 0. */
  CHECK(e2e_log_count("]Zelkrc=not rc update=y ******") >= 1 &&
            e2e_log_count("]Zelkrc=rc update=n ------------------>") == 1,
        "request entry lines");
  /* At least one line for each of the five tries of the failing profile. */
  CHECK(e2e_log_count("[user manager]getInfoOnThread网络异常") >= 5, "failed tries not logged");
  CHECK(e2e_log_count("[user manager]getUserInfoOnThread bret=y, resp is ") >= 1,
        "bodies not logged");
  /* Every cookie used up to here contains this text, so one search covers them all. */
  CHECK(e2e_log_count("e2e-sid-") == 0, "a cookie reached the log");
  CHECK(e2e_log_count(kProfileKey) == 0, "a userkey reached the log");
}

/* Eight host threads ask 500 times each at once, while the main loop runs: every request is
 * answered, once, on the main thread. */
enum { kLoadThreads = 8, kLoadRequestsPerThread = 500 };

/* Raised by the eight request threads and read by the main thread, hence atomic. */
static atomic_int load_threads_done;

static void* requestMany(void* data) {
  (void)data;
  /* Calls the library directly, since this already runs on a host thread, and alternates the
     update flag between 0 and 1. */
  for (int i = 0; i < kLoadRequestsPerThread; ++i)
    lib.get_user_info(0, i % 2, &onAccountInfo);
  atomic_fetch_add(&load_threads_done, 1);
  return NULL;
}

static void testEveryRequestOfEightBusyThreadsIsAnswered(void) {
  resetAnswers();
  login("UID=load-cookie-1234; CID=load-cookie-5678");
  /* Earlier tests have already raised answers_seen, so the target is counted from here: 8 times
     500, or 4000 more. */
  const int before = answers_seen;
  pthread_t threads[kLoadThreads];
  for (int t = 0; t < kLoadThreads; ++t)
    pthread_create(&threads[t], NULL, requestMany, NULL);
  const int expected = before + kLoadThreads * kLoadRequestsPerThread;
  gint64 end = g_get_monotonic_time() + 240 * G_USEC_PER_SEC;
  /* Waits for the threads as well as the answers, so that the main loop keeps running while any of
     them is still making calls. */
  while ((answers_seen < expected || atomic_load(&load_threads_done) < kLoadThreads) &&
         g_get_monotonic_time() < end) {
    if (!g_main_context_iteration(NULL, FALSE))
      g_usleep(1000);
  }
  for (int t = 0; t < kLoadThreads; ++t)
    pthread_join(threads[t], NULL);
  e2e_iterate_for(200); /* nothing more may come */
  /* Equality catches lost answers as well as doubled ones. */
  CHECK(answers_seen == expected, "%d of %d requests answered", answers_seen - before,
        expected - before);
  /* Checks the stored sample of at most 16 answers, not all 4000. */
  for (int i = 0; i < answer_count; ++i)
    CHECK(wellFormed(&answers[i]), "answer %d malformed", i);
  logout();
}

/* The steps depend on each other: the service's port goes into the settings file, and both the
   settings variable and the log capture are in place before the library is loaded, so they also
   cover what it does while loading. */
int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: account_agent_entry_test libaccount_agent.so scenario-service\n");
    return 2;
  }
  main_thread = pthread_self();
  const int port = startService(argv[2]);
  if (port <= 0 || !writeSettings(port)) {
    fprintf(stdout, "FAILED: the scenario service did not start\n");
    return 1;
  }
  if (!e2e_capture_log("account_agent_entry_test"))
    return 2;

  /* RTLD_NOW makes an unresolved function fail here and not in the middle of a test; RTLD_LOCAL
     keeps the library's symbols out of the global scope, so the test reaches it through dlsym. */
  void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    fprintf(stdout, "FAILED: dlopen: %s\n", dlerror());
    return 1;
  }
  lib.login_from_cookie = (__typeof__(lib.login_from_cookie))dlsym(handle, "login_from_cookie");
  lib.loginout = (__typeof__(lib.loginout))dlsym(handle, "loginout");
  lib.get_user_info = (__typeof__(lib.get_user_info))dlsym(handle, "get_user_info");
  if (!lib.login_from_cookie || !lib.loginout || !lib.get_user_info) {
    fprintf(stdout, "FAILED: an exported function is missing\n");
    return 1;
  }

  /* Has to come first, as it relies on no login having been made yet. */
  testRequestWhileSignedOutNeverAnswers();
  testProfileThatKeepsFailingIsTriedFiveTimesThenGroupsAreFetched();
  testErrorPageWithABodyIsPassedThrough();
  testFlagsAndEnvironments();
  testSignOutDropsQueuedRequestsAndRunningOnesStillAnswer();
  testLogShowsEntriesButNoCookieOrProfileKey();
  testEveryRequestOfEightBusyThreadsIsAnswered();

  /* Frees the copies that the last test recorded. */
  resetAnswers();
  stopService();
  unlink(settings_path);
  return e2e_finish();
}
