/* Eight host threads call libTrellis's entry points 100 000 times each, in a mix a browser makes,
 * while the main thread runs its GLib loop; twice. Every posted task must run (the bookmark
 * dialog answers each of its shows with command 57), nothing may crash, and the resident
 * memory must stay flat from the first round to the second. */
#include <dlfcn.h>
#include <glib.h>
#include <malloc.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "tests/e2e/support/e2e_host.h"

enum { kThreads = 8, kCallsPerThread = 100000, kShowEvery = 1000, kRounds = 2 };

typedef int (*HostCallback)(int32_t, const char*, int32_t, void*);

static struct {
  void (*OnInit)(const char*);
  void (*onLoginStatusChange)(int32_t, const char*, int32_t, int64_t);
  void (*showWindow)(int32_t, const char*, int32_t, const char*, int32_t, HostCallback, void*);
  void (*closeWindow)(int32_t);
  void (*sendUnreadMsgNum)(int32_t);
  void (*onVokkoNotification)(const char*, int32_t);
  void (*onReceiveBrowserMsg)(int32_t, const char*);
  void (*updateCloudCollectionData)(const char*, int32_t, int32_t, int32_t, int32_t, int32_t);
} lib;

static atomic_int bookmark_shows_answered;
static atomic_int threads_done;

static int onCallback(int32_t command, const char* data, int32_t length, void* user_data) {
  (void)data;
  (void)length;
  (void)user_data;
  if (command == 57) {
    atomic_fetch_add(&bookmark_shows_answered, 1);
  }
  return 0;
}

static void* flood(void* arg) {
  const int id = (int)(intptr_t)arg;
  char text[64];
  for (int i = 0; i < kCallsPerThread; ++i) {
    switch (i % 8) {
      case 0:
        snprintf(text, sizeof text, "%d", 50 + i % 200);
        lib.onReceiveBrowserMsg(4, text);
        break;
      case 1:
        lib.onReceiveBrowserMsg(2, "ignored");
        break;
      case 2:
        lib.closeWindow(11);
        break;
      case 3:
        lib.showWindow(10, "{}", 2, "{}", 2, onCallback, NULL);
        break;
      case 4:
        lib.sendUnreadMsgNum(i % 1500);
        break;
      case 5:
        lib.onLoginStatusChange(i % 2, "UID=load-test-cookie; CID=abcdef", 30, 1000 + id);
        break;
      case 6:
        lib.updateCloudCollectionData("https://page.example/", i % 3, 0, i % 5, 0, 0);
        break;
      default:
        lib.onVokkoNotification("", 0);
        break;
    }
    if (i % kShowEvery == 0) {
      lib.showWindow(7, "{\"x\":100,\"y\":100}", 0, "{}", 0, onCallback, NULL);
    }
  }
  atomic_fetch_add(&threads_done, 1);
  return NULL;
}

static long residentKiB(void) {
  FILE* status = fopen("/proc/self/status", "r");
  char line[256];
  long kib = -1;
  while (status && fgets(line, sizeof line, status)) {
    if (strncmp(line, "VmRSS:", 6) == 0) {
      kib = strtol(line + 6, NULL, 10);
    }
  }
  if (status) {
    fclose(status);
  }
  return kib;
}

/* Everything posted before it has run once a last show from the main thread is answered, and
 * the log thread has written everything before it once that show's line is in the log. */
static void waitForTheRoundToDrain(int round) {
  const int answered = atomic_load(&bookmark_shows_answered);
  char marker[64];
  snprintf(marker, sizeof marker, "{\"drained\":%d}", round);
  lib.showWindow(7, "{}", 0, marker, 0, onCallback, NULL);
  for (int i = 0; i < 6000 && atomic_load(&bookmark_shows_answered) <= answered; ++i) {
    e2e_iterate_for(10);
  }
  char logged[96];
  snprintf(logged, sizeof logged, "extra_param is %s", marker);
  e2e_wait_logged(logged, 1);
}

static bool runRound(int round) {
  atomic_store(&threads_done, 0);
  const int expected =
      atomic_load(&bookmark_shows_answered) + kThreads * (kCallsPerThread / kShowEvery);
  pthread_t threads[kThreads];
  for (int t = 0; t < kThreads; ++t) {
    pthread_create(&threads[t], NULL, flood, (void*)(intptr_t)t);
  }
  /* The main thread keeps iterating while the hosts call, as a browser's UI thread does. */
  while (atomic_load(&threads_done) < kThreads) {
    g_main_context_iteration(NULL, FALSE);
  }
  for (int t = 0; t < kThreads; ++t) {
    pthread_join(threads[t], NULL);
  }
  for (int i = 0; i < 12000 && atomic_load(&bookmark_shows_answered) < expected; ++i) {
    e2e_iterate_for(10);
  }
  CHECK(atomic_load(&bookmark_shows_answered) == expected, "round %d: %d of %d shows answered",
        round, atomic_load(&bookmark_shows_answered), expected);
  return atomic_load(&bookmark_shows_answered) == expected;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s LIBTRELLIS BUNDLE\n", argv[0]);
    return 2;
  }
  /* Eight hundred thousand calls log as many lines: they go to a file of the run. */
  if (!e2e_capture_log("trellis_load")) {
    return 2;
  }
  /* onReceiveBrowserMsg writes every message to standard output: that goes to /dev/null here,
   * and the checks report on a copy of the original. */
  e2e_results = fdopen(dup(STDOUT_FILENO), "w");
  if (!e2e_results || !freopen("/dev/null", "w", stdout)) {
    return 2;
  }
  setvbuf(e2e_results, NULL, _IONBF, 0);
  void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    fprintf(E2E_RESULTS, "FAILED: %s\n", dlerror());
    return 1;
  }
#define LOAD(name) *(void**)(&lib.name) = dlsym(handle, #name)
  LOAD(OnInit);
  LOAD(onLoginStatusChange);
  LOAD(showWindow);
  LOAD(closeWindow);
  LOAD(sendUnreadMsgNum);
  LOAD(onVokkoNotification);
  LOAD(onReceiveBrowserMsg);
  LOAD(updateCloudCollectionData);
  char init[1024];
  snprintf(init, sizeof init, "{\"resource_bundle_path\":\"%s\",\"browser_version\":\"125.0\"}",
           argv[2]);
  lib.OnInit(init);

  long after_round[kRounds] = {0};
  for (int round = 0; round < kRounds; ++round) {
    if (!runRound(round)) {
      break;
    }
    waitForTheRoundToDrain(round);
    /* What the allocator keeps cached from the peak is not the library's: give it back first,
     * as a browser's allocator would, so that the figure is what lives on. */
    malloc_trim(0);
    after_round[round] = residentKiB();
    fprintf(E2E_RESULTS, "round %d: resident %ld KiB\n", round, after_round[round]);
  }
  /* The first round builds what lives on (the application, the dialog, fonts); the second may
   * add only allocator slack, which on a busy machine reaches tens of MiB. 96 MiB over 800 000
   * calls still catches a leak of 120 bytes a call. AddressSanitizer keeps freed memory in
   * quarantine, so there the figure says nothing about the library. */
#if defined(__SANITIZE_ADDRESS__)
  fprintf(E2E_RESULTS, "resident memory not compared: AddressSanitizer holds freed memory\n");
#else
  CHECK(after_round[1] - after_round[0] < 96 * 1024, "resident grew by %ld KiB in round two",
        after_round[1] - after_round[0]);
#endif
  return e2e_finish();
}
