/* What every end-to-end C host shares: checks that count, the library's log read back from
 * standard error, and the main loop iterated by hand. Header-only: each host is one C file. */
#ifndef TESTS_E2E_SUPPORT_E2E_HOST_H_
#define TESTS_E2E_SUPPORT_E2E_HOST_H_

#include <glib.h>
#include <pthread.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int e2e_passed, e2e_failed;
static char e2e_log_path[256];
/* Where the checks report: standard output unless a host that gives its standard output to the
 * library sets another stream. */
static FILE* e2e_results;

#define E2E_RESULTS (e2e_results ? e2e_results : stdout)
#define CHECK(cond, ...)                                          \
  do {                                                            \
    if (cond) {                                                   \
      ++e2e_passed;                                               \
    } else {                                                      \
      ++e2e_failed;                                               \
      fprintf(E2E_RESULTS, "FAILED %s:%d: ", __FILE__, __LINE__); \
      fprintf(E2E_RESULTS, __VA_ARGS__);                          \
      fprintf(E2E_RESULTS, "\n");                                 \
    }                                                             \
  } while (0)

/* Sends the libraries' log (TRELLIS_LOG=stderr) to a file of this run; call before dlopen. */
static inline bool e2e_capture_log(const char* name) {
  setenv("TRELLIS_LOG", "stderr", 1);
  snprintf(e2e_log_path, sizeof e2e_log_path, "/tmp/%s_%d.log", name, (int)getpid());
  if (!freopen(e2e_log_path, "w", stderr))
    return false;
  setvbuf(stderr, NULL, _IONBF, 0);
  return true;
}

static inline int e2e_log_count(const char* fragment) {
  gchar* text = NULL;
  if (!g_file_get_contents(e2e_log_path, &text, NULL, NULL))
    return 0;
  int count = 0;
  for (const char* at = strstr(text, fragment); at; at = strstr(at + 1, fragment))
    ++count;
  g_free(text);
  return count;
}

/* The libraries write their log from a thread of their own: wait until `fragment` has appeared
 * `count` times, or 10 s pass. */
static inline bool e2e_wait_logged(const char* fragment, int count) {
  for (int i = 0; i < 1000; ++i) {
    if (e2e_log_count(fragment) >= count)
      return true;
    g_usleep(10000);
  }
  return false;
}

/* Iterates the default main context for `ms` milliseconds, as the host's UI thread would. */
static inline void e2e_iterate_for(int ms) {
  gint64 end = g_get_monotonic_time() + (gint64)ms * 1000;
  while (g_get_monotonic_time() < end) {
    if (!g_main_context_iteration(NULL, FALSE))
      g_usleep(1000);
  }
}

typedef struct {
  void (*body)(void*);
  void* arg;
  pthread_mutex_t mutex;
  pthread_cond_t cond;
  bool done;
} E2eHostCall;

static inline void* e2e_host_thread(void* data) {
  E2eHostCall* call = data;
  call->body(call->arg);
  pthread_mutex_lock(&call->mutex);
  call->done = true;
  pthread_cond_signal(&call->cond);
  pthread_mutex_unlock(&call->mutex);
  return NULL;
}

/* Runs `body` on a new host thread while the main thread does NOT iterate its loop: an entry
 * point that waited for the main thread would never return. True when it returned in time. */
static inline bool e2e_on_host_thread(void (*body)(void*), void* arg, int timeout_ms) {
  E2eHostCall call = {body, arg, PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, false};
  pthread_t thread;
  pthread_create(&thread, NULL, e2e_host_thread, &call);
  struct timespec deadline;
  clock_gettime(CLOCK_REALTIME, &deadline);
  deadline.tv_sec += timeout_ms / 1000;
  pthread_mutex_lock(&call.mutex);
  while (!call.done) {
    if (pthread_cond_timedwait(&call.cond, &call.mutex, &deadline) != 0)
      break;
  }
  bool done = call.done;
  pthread_mutex_unlock(&call.mutex);
  if (done)
    pthread_join(thread, NULL);
  return done;
}

/* Prints the closing line and gives the exit status. */
static inline int e2e_finish(void) {
  unlink(e2e_log_path);
  fprintf(E2E_RESULTS, "%d passed, %d failed\n", e2e_passed, e2e_failed);
  return e2e_failed == 0 ? 0 : 1;
}

#endif /* TESTS_E2E_SUPPORT_E2E_HOST_H_ */
