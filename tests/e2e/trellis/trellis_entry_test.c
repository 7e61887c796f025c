/* Drives libTrellis only through its exported C functions, as a browser does: the library is
 * loaded with dlopen, the main thread runs the default GLib context, and the calls come from a
 * separate host thread. Log lines are read back from standard error (TRELLIS_LOG=stderr). */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <glib.h>
#include <locale.h>
#include <pthread.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "tests/e2e/support/e2e_host.h"

/* Calls a shared library's C interface from short-lived host threads and judges it by the lines it
   logs, the callbacks it makes and the values it returns. Main prepares the log file and
   environment, fills a table of function pointers through dlsym, then runs the cases one after
   another in a single process. A typical case sends calls while the main loop stands still, then
   iterates the loop and waits for a log line. The order of cases matters: text measuring needs a
   process without a GUI application, and later cases rely on the cookie and resource path that
   earlier ones stored. */
typedef int (*HostCallback)(int32_t, const char*, int32_t, void*);
/* Returned by value from getTextSize, so the field types and their order belong to the binary
   interface and have to match what the library returns. */
typedef struct {
  double width, height;
} TrellisSize;

/* dlsym hands back bare addresses, so nothing checks these signatures against the library: a wrong
   parameter type here builds without complaint and misbehaves at run time. LOAD looks up the
   member's own name, so renaming a member changes which export is loaded. */
static struct {
  void (*OnInit)(const char*);
  void (*onLoginStatusChange)(int32_t, const char*, int32_t, int64_t);
  void (*showWindow)(int32_t, const char*, int32_t, const char*, int32_t, HostCallback, void*);
  void (*closeWindow)(int32_t);
  void (*showVokkoTray)(HostCallback, void*);
  void (*closeVokkoTray)(void);
  void (*sendUnreadMsgNum)(int32_t);
  void (*onVokkoNotification)(const char*, int32_t);
  void (*onReceiveBrowserMsg)(int32_t, const char*);
  void (*updateCloudCollectionData)(const char*, int32_t, int32_t, int32_t, int32_t, int32_t);
  void (*initCapture)(HostCallback);
  void (*showCaptureWindow)(int32_t);
  void (*closeCaptureWindow)(void);
  void (*updateCaptureSetting)(const char*);
  void (*openZelkPlayer)(const char*);
  void (*closeVideoPlayer)(void);
  void (*setVersionUpdateUrl)(const char*);
  void (*setMouseGestureConfig)(const char*);
  int (*getResourceParentDir)(char*, size_t);
  TrellisSize (*getTextSize)(const char*, int32_t);
  int (*formatSize)(double, char*, size_t);
  int (*compareVersion)(const char*, const char*);
  int (*md5)(const char*, char*, size_t);
  int (*httpToHttps)(const char*, char*, size_t);
  int (*ParseWndInitParam)(const char*, void*);
} lib;

static const char* bundle_dir;
/* Runs on through the whole process, so a case notes the value beforehand and compares with that
   instead of expecting zero. */
static volatile int callbacks;

static int onCallback(int32_t command, const char* data, int32_t length, void* user_data) {
  (void)command, (void)data, (void)length, (void)user_data;
  /* The add is atomic so that callbacks arriving on different threads at once would not lose a
     count. */
  __sync_fetch_and_add(&callbacks, 1);
  return 0;
}

/* Set at the start of main, before the library is loaded, so that a callback can tell whether it
   runs on the thread that iterates the loop. */
static pthread_t main_thread;
/* Starts at -1, a value other than the awaited 57, so the wait in the bookmark case cannot end
   before the dialog has called. */
static volatile int dialog_command = -1;
static void* volatile dialog_user_data;
static volatile bool dialog_called_on_main;

static int onDialogCallback(int32_t command, const char* data, int32_t length, void* user_data) {
  (void)data, (void)length;
  dialog_called_on_main = pthread_equal(pthread_self(), main_thread);
  dialog_user_data = user_data;
  /* Stored last because the bookmark case polls this variable and reads the other two once it sees
     57. */
  dialog_command = command;
  return 0;
}

/* ---- the main loop and the host thread ---- */

/* Iterates the main loop until `fragment` has been logged `count` times, or 10 s pass. */
static bool iterateUntilLogged(const char* fragment, int count) {
  /* The count covers the log since the start of the run, not since this call. A caller that wants
     a new line therefore passes the earlier count plus one: with 3 parse lines already logged it
     waits for 4. */
  for (int i = 0; i < 1000; ++i) {
    if (e2e_log_count(fragment) >= count)
      return true;
    /* Iterating instead of sleeping lets work posted to the main thread run between two looks at
       the log. e2e_wait_logged only sleeps, so it suits lines whose work needs no further turn of
       the loop. */
    e2e_iterate_for(10);
  }
  return false;
}

/* Runs `body` on a new host thread while the main thread iterates its loop, as a browser's UI
 * thread does; true when it returned within 10 s. */
typedef struct {
  void (*body)(void*);
  void* arg;
  int done; /* atomic: set by the host thread, polled by the main thread */
} IteratingCall;

static void* iteratingHostThread(void* data) {
  IteratingCall* call = data;
  call->body(call->arg);
  /* The release store pairs with the acquire loads in onHostThreadWhileIterating: once the main
     thread reads 1, it also sees what the body wrote, such as `measured`. */
  __atomic_store_n(&call->done, 1, __ATOMIC_RELEASE);
  return NULL;
}

/* Differs from e2e_on_host_thread in what the main thread does meanwhile: that one blocks on a
   condition variable, this one keeps the loop turning, so a body that needs an answer from the
   main thread can finish. */
static bool onHostThreadWhileIterating(void (*body)(void*), void* arg) {
  IteratingCall call = {body, arg, 0};
  pthread_t thread;
  pthread_create(&thread, NULL, iteratingHostThread, &call);
  /* 1000 passes of 10 ms make up the 10 s limit; the loop ends early as soon as the flag is set. */
  for (int i = 0; i < 1000 && !__atomic_load_n(&call.done, __ATOMIC_ACQUIRE); ++i)
    e2e_iterate_for(10);
  if (!__atomic_load_n(&call.done, __ATOMIC_ACQUIRE))
    return false;
  /* Reached only with the flag set, when the thread has nothing left but to return, so the join
     cannot hang on a stuck body. */
  pthread_join(thread, NULL);
  return true;
}

/* ---- cases ---- */

static TrellisSize measured;

static void measureText(void* unused) {
  (void)unused;
  /* The result travels through a global because a thread body returns nothing; the main thread
     reads it after the host thread has reported that it is done. */
  measured = lib.getTextSize("Download", 14);
}

/* A host thread that measures text first never creates the GUI application itself: while the
 * main thread does not iterate it gets no answer (after a bounded wait, not a hang); once the
 * loop runs, the main thread creates the application and measures. */
static void testDrawingUtilitiesFromAHostThread(void) {
  /* A width of -1 cannot be mistaken for an answer: the check for 0 below passes only if the call
     really returned and stored an empty size. */
  measured.width = -1;
  /* The main thread blocks here without iterating, so the library has to give up waiting by itself
     within the 5 s. */
  CHECK(e2e_on_host_thread(measureText, NULL, 5000),
        "getTextSize waited for a main loop that never ran");
  CHECK(measured.width == 0 && measured.height == 0, "measured %g off the main loop",
        measured.width);
  /* The log is written by a thread of its own. Without this pause the count below could be 0
     merely because the line had not reached the file yet. */
  g_usleep(200000);
  CHECK(e2e_log_count("[ui] created QApplication") == 0,
        "the GUI application was created on a host thread");

  /* The same call again, this time with the loop turning; a positive size shows that the main
     thread did the measuring. */
  CHECK(onHostThreadWhileIterating(measureText, NULL), "getTextSize did not return");
  CHECK(measured.width > 0 && measured.height > 0, "no measure: %g x %g", measured.width,
        measured.height);
  CHECK(e2e_wait_logged("[ui] created QApplication", 1), "no GUI application was created");
}

static char host_locale[512];
static char host_platform[256];

/* What a child process of the host sees of the platform variable. */
static void childPlatform(char* out, size_t capacity) {
  /* Leaves an empty string for the caller if popen fails. */
  out[0] = '\0';
  /* The shell's `-` form prints "(unset)" only for a variable that does not exist; one that is set
     but empty prints nothing, so the two states stay distinct. Asking a child checks the
     environment that is really passed on to new processes. */
  FILE* child = popen("printf %s \"${QT_QPA_PLATFORM-(unset)}\"", "r");
  if (!child)
    return;
  /* One byte of the capacity is held back for the terminator, since fread adds none. */
  size_t n = fread(out, 1, capacity - 1, child);
  out[n] = '\0';
  pclose(child);
}

static void showAboutWindow(void* unused) {
  (void)unused;
  lib.showWindow(16, "{}", 2, "{\"has_new_version\":false}", 24, onCallback, NULL);
}

/* The library is a guest: after its first window the host's locale, its own number formatting
 * and the environment its children get are what they were. The session is German while the host
 * itself keeps the "C" locale (creating a GUI application would take the session's); later the
 * host takes the German locale itself, and the library's numbers still use a decimal point. */
static void testHostProcessStateSurvivesTheFirstWindow(void) {
  /* Earlier work may have logged this line already, so the case waits for one more than the count
     taken here. */
  int parsed_before = e2e_log_count("parse wnd_init_param_data success.");
  CHECK(e2e_on_host_thread(showAboutWindow, NULL, 5000), "showWindow did not return");
  CHECK(iterateUntilLogged("parse wnd_init_param_data success.", parsed_before + 1),
        "the about window was not shown");
  /* The parse line appears before the window work is necessarily over; 300 ms more of the loop let
     the rest happen before the process state is compared. */
  e2e_iterate_for(300);

  /* Passing NULL only queries the locale, so the check itself changes nothing. */
  CHECK(strcmp(setlocale(LC_ALL, NULL), host_locale) == 0, "locale became %s (was %s)",
        setlocale(LC_ALL, NULL), host_locale);
  char text[64];
  snprintf(text, sizeof text, "%f", 1.5);
  CHECK(strcmp(text, "1.500000") == 0, "the host's own printf gives %s", text);
  /* 1536 / 1024 is 1.5, printed with two decimals as "1.50KB", which is 6 characters. */
  CHECK(lib.formatSize(1536, text, sizeof text) == 6 && strcmp(text, "1.50KB") == 0,
        "formatSize: %s", text);
  /* From here the whole process uses a decimal comma. The printf check below proves that the
     switch took effect; without it the formatSize check could pass with the locale still "C". */
  CHECK(setlocale(LC_ALL, "de_DE.UTF-8") != NULL, "no de_DE.UTF-8 locale (./x setup makes it)");
  snprintf(text, sizeof text, "%f", 1.5);
  CHECK(strcmp(text, "1,500000") == 0, "the German locale gives %s", text);
  CHECK(lib.formatSize(1536, text, sizeof text) == 6 && strcmp(text, "1.50KB") == 0,
        "formatSize in the host's German locale: %s", text);
  /* Put back before the remaining cases, which would otherwise run in the German locale. */
  setlocale(LC_ALL, host_locale);
  const char* startup_id = getenv("DESKTOP_STARTUP_ID");
  CHECK(startup_id && strcmp(startup_id, "e2e-startup-id") == 0,
        "the host's DESKTOP_STARTUP_ID became %s", startup_id ? startup_id : "(unset)");
  childPlatform(text, sizeof text);
  CHECK(strcmp(text, host_platform) == 0, "a child sees QT_QPA_PLATFORM=%s (the host had %s)", text,
        host_platform);
  CHECK(e2e_log_count("different thread") == 0 && e2e_log_count("main() thread") == 0,
        "Qt warned about threads");
}

/* Covers the entry points that return nothing, with one text serving as JSON, cookie, message and
   URL alike. The functions that return a value are left to other cases. It is used twice: with
   "{}" to see that calls return at once, and with each of the malformed inputs. */
static void callEveryEntryPoint(void* text_arg) {
  const char* text = text_arg;
  /* strlen must not be given NULL, which is one of the inputs; NULL goes along with length 0. */
  int32_t n = text ? (int32_t)strlen(text) : 0;
  lib.OnInit(text);
  lib.onLoginStatusChange(1, text, n, 42);
  lib.showWindow(13, text, n, text, n, onCallback, NULL);
  lib.closeWindow(12);
  lib.showVokkoTray(onCallback, NULL);
  lib.closeVokkoTray();
  lib.sendUnreadMsgNum(3);
  lib.onVokkoNotification(text, n);
  lib.onReceiveBrowserMsg(1, text);
  lib.onReceiveBrowserMsg(4, text);
  lib.updateCloudCollectionData(text, 1, 2, 3, 4, 5);
  lib.initCapture(onCallback);
  lib.showCaptureWindow(1);
  lib.closeCaptureWindow();
  lib.updateCaptureSetting(text);
  lib.openZelkPlayer(text);
  lib.closeVideoPlayer();
  lib.setVersionUpdateUrl(text);
  lib.setMouseGestureConfig(text);
}

/* Splits the claim in two: first the calls return and no window work is seen while the loop stands
   still, then the same work appears once the loop turns. Iterating the loop before the first count
   would make that check meaningless. */
static void testEntryPointsReturnAtOnceAndWorkRunsOnMain(void) {
  int parsed_before = e2e_log_count("parse wnd_init_param_data success.");
  CHECK(e2e_on_host_thread(callEveryEntryPoint, "{}", 5000), "entry points did not return at once");
  /* The main loop stays still; meanwhile the log thread writes whatever work did run. */
  g_usleep(300000);
  CHECK(e2e_log_count("parse wnd_init_param_data success.") == parsed_before,
        "window work ran before the main thread iterated its loop");
  CHECK(iterateUntilLogged("parse wnd_init_param_data success.", parsed_before + 1),
        "window work never ran on the main thread");
}

static void showIgnoredTypes(void* unused) {
  (void)unused;
  static const int32_t types[] = {10, 11, 14, 15, 17, -1};
  for (size_t i = 0; i < sizeof types / sizeof *types; ++i) {
    lib.showWindow(types[i], "", 0, "{}", 2, onCallback, NULL);
  }
}

/* Window types that open nothing still have their parameters parsed and logged, but must leave the
   host's callback alone. */
static void testIgnoredWindowTypesOnlyLog(void) {
  int parsed_before = e2e_log_count("parse wnd_init_param_data success.");
  int callbacks_before = callbacks;
  CHECK(e2e_on_host_thread(showIgnoredTypes, NULL, 5000), "showWindow did not return");
  /* Six types are sent, and each must add one parse line, hence the count plus 6. */
  CHECK(iterateUntilLogged("parse wnd_init_param_data success.", parsed_before + 6),
        "the parse line did not appear for every ignored type");
  static const char* lines[] = {
      "Dorv:[Trellis] showWindow window_type is 10, wnd_init_param is , extra_param is {}",
      "Dorv:[Trellis] showWindow window_type is -1, wnd_init_param is , extra_param is {}",
      "[ui controller]showWindw window_type = 17,wnd_init_param=, extra_param={}",
      "[ui controller]showWindw window_type = 14,wnd_init_param=, extra_param={}"};
  for (size_t i = 0; i < sizeof lines / sizeof *lines; ++i) {
    CHECK(e2e_wait_logged(lines[i], 1), "missing log line: %s", lines[i]);
  }
  /* Gives a late callback 200 ms to arrive before the counter is compared. */
  e2e_iterate_for(200);
  CHECK(callbacks == callbacks_before, "an ignored window type called back");
}

static void loginWithLengthZero(void* unused) {
  (void)unused;
  /* The text is there but its length is given as 0, so no cookie is stored. The showWindow call
     that follows is a probe: type -1 opens nothing, yet its extra text is logged, which shows
     whether that text gets masked. */
  lib.onLoginStatusChange(1, "cookie-value-AAAA", 0, 7);
  lib.showWindow(-1, "", 0, "probe cookie-value-AAAA", 0, NULL, NULL);
  /* Here the length is 17, the full length of the text, so the cookie is stored and the next probe
     has to come out as "probe ***". It stays stored for the browser message case, which expects it
     masked again. */
  lib.onLoginStatusChange(1, "cookie-value-BBBB", 17, 7);
  lib.showWindow(-1, "", 0, "probe cookie-value-BBBB", 0, NULL, NULL);
}

static void testCookieLengthRuleAndCookieNeverLogged(void) {
  CHECK(e2e_on_host_thread(loginWithLengthZero, NULL, 5000), "onLoginStatusChange did not return");
  /* With length 0 no cookie is stored, so the text is not a secret and shows in the log; the
   * stored cookie of the second call is masked wherever it would appear. */
  CHECK(e2e_wait_logged("probe cookie-value-AAAA", 1), "cookie with length 0 was taken");
  CHECK(e2e_wait_logged("probe ***", 1), "the stored cookie was not masked");
  /* Sound only after the wait above: once the masked probe is in the file, so is whatever was
     logged before it. */
  CHECK(e2e_log_count("cookie-value-BBBB") == 0, "the stored cookie reached the log");
  CHECK(e2e_wait_logged("is_logined=Y", 2), "sign-in state line missing");
}

static void sendBrowserMessages(void* unused) {
  (void)unused;
  lib.onReceiveBrowserMsg(7, "hello cookie-value-BBBB");
  lib.onVokkoNotification("notice text", 0);
}

/* The message line on standard output is the exact text, the stored cookie masked in it; the
 * notification's entry line shows the host's text even when its length argument is 0. */
static void testBrowserMessageLineAndNotificationLog(void) {
  char path[] = "/tmp/trellis_stdout_XXXXXX";
  int file = mkstemp(path);
  CHECK(file >= 0, "no temporary file");
  if (file < 0)
    return;
  /* Text the host has buffered so far must go to the real standard output, so it is flushed before
     the descriptor is swapped. */
  fflush(stdout);
  /* Keeps a duplicate of the original descriptor, since dup2 on the next line closes the one it
     replaces. */
  int saved = dup(STDOUT_FILENO);
  dup2(file, STDOUT_FILENO);
  bool returned = e2e_on_host_thread(sendBrowserMessages, NULL, 5000);
  /* Anything still in the stdio buffer must reach the file before the descriptor is restored;
     otherwise it would land on the real output and the file would be short. */
  fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  /* Checked only after standard output is back, because a failing CHECK prints there and would end
     up in the captured text. */
  CHECK(returned, "onReceiveBrowserMsg did not return");

  /* Zero-filled and read with one byte to spare, so the text is terminated whatever its length. */
  char printed[256] = {0};
  /* The writes moved the file offset, which the duplicated descriptor shares, so reading has to
     start over from the beginning. */
  lseek(file, 0, SEEK_SET);
  ssize_t n = read(file, printed, sizeof printed - 1);
  close(file);
  unlink(path);
  /* "cookie-value-BBBB" from the previous case is still the stored cookie, so "hello
     cookie-value-BBBB" must be printed as "hello ***". The whole output is compared, so a second
     line would fail as well. */
  CHECK(n > 0 && strcmp(printed, "Trellis: msg_type = 7, msg = hello ***\n.") == 0,
        "standard output was \"%s\"", printed);
  CHECK(e2e_wait_logged("Dorv:[Trellis] onVokkoNotification msg=notice text.", 1),
        "notification entry line missing");
}

static void sendPageScales(void* unused) {
  (void)unused;
  lib.onReceiveBrowserMsg(4, "125");
  lib.onReceiveBrowserMsg(4, "abc");
  lib.onReceiveBrowserMsg(4, "  -30%");
  lib.onReceiveBrowserMsg(4, "99999999999");
  lib.onReceiveBrowserMsg(4, "-99999999999");
  lib.onReceiveBrowserMsg(2, "77");
  lib.onReceiveBrowserMsg(7, "78");
  lib.onReceiveBrowserMsg(-4, "79");
  lib.onReceiveBrowserMsg(4, "321"); /* last: once it is logged, so is everything before */
}

static void testPageScaleMessage(void) {
  CHECK(e2e_on_host_thread(sendPageScales, NULL, 5000), "onReceiveBrowserMsg did not return");
  /* The number is read leniently: "abc" gives 0, "  -30%" gives -30 with the blanks and the
     percent sign dropped, and values beyond 32 bits are clamped to the nearest limit instead of
     wrapping. */
  static const char* lines[] = {"page scale value 125", "page scale value 0",
                                "page scale value -30", "page scale value 2147483647",
                                "page scale value -2147483648"};
  for (size_t i = 0; i < sizeof lines / sizeof *lines; ++i) {
    CHECK(e2e_wait_logged(lines[i], 1), "missing: %s", lines[i]);
  }
  CHECK(e2e_wait_logged("page scale value 321", 1), "the last message was not logged");
  /* The fragment is a prefix that matches 77, 78 and 79 alike, so one count covers all three
     foreign message types. It has to come after the wait for 321, when the earlier messages are in
     the log. */
  CHECK(e2e_log_count("page scale value 7") == 0, "types 2, 7 or -4 were taken as page zoom");
}

static void showBookmarkImport(void* unused) {
  (void)unused;
  /* The address of a variable serves as user data, a value that can be recognised when the
     callback hands it back. */
  lib.showWindow(7, "", 0, "", 0, onDialogCallback, (void*)&dialog_command);
}

static void sendBrowserList(void* unused) {
  (void)unused;
  lib.onReceiveBrowserMsg(0, "chrome qq");
}

/* The bookmark import asks for the browser list on the main thread; the list the host sends from
 * its own thread reaches the dialog's buttons on the main thread too. */
static void testBookmarkImportAsksAndTakesTheListOnTheMainThread(void) {
  /* The show is sent with the loop still; the dialog gets its turn in the iterating loop below,
     which waits up to 10 s for command 57. */
  CHECK(e2e_on_host_thread(showBookmarkImport, NULL, 5000), "showWindow did not return");
  for (int i = 0; i < 1000 && dialog_command != 57; ++i) {
    e2e_iterate_for(10);
  }
  CHECK(dialog_command == 57, "the dialog did not ask for the browser list (command %d)",
        dialog_command);
  CHECK(dialog_called_on_main, "the dialog called the host off the main thread");
  CHECK(dialog_user_data == (void*)&dialog_command, "the user data did not come back");

  const char* loaded = "[BookmarkImport]onBrowserListLoaded browsers is chrome qq";
  CHECK(e2e_on_host_thread(sendBrowserList, NULL, 5000), "onReceiveBrowserMsg did not return");
  /* The loop stands still for these 300 ms, so a line in the log now would mean that the list was
     handled on another thread. */
  g_usleep(300000);
  CHECK(e2e_log_count(loaded) == 0, "the browser list reached the dialog off the main thread");
  CHECK(iterateUntilLogged(loaded, 1), "the browser list never reached the dialog");
}

static void onInitWith(void* json) {
  lib.OnInit(json);
}

static bool waitForParentDir(const char* expected) {
  char dir[4096];
  /* Up to 500 passes of 10 ms, so about 5 s. The loop is iterated between polls so that anything
     OnInit leaves to the main thread can run. */
  for (int i = 0; i < 500; ++i) {
    lib.getResourceParentDir(dir, sizeof dir);
    if (strcmp(dir, expected) == 0)
      return true;
    e2e_iterate_for(10);
  }
  fprintf(stdout, "parent dir is %s, expected %s\n", dir, expected);
  return false;
}

/* The parent directory is the bundle path without its last part: "/first/TrellisResources.bundle"
   gives "/first". The second path stays in force, and the bad input case depends on finding it. */
static void testSecondOnInitReplacesTheFirst(void) {
  e2e_on_host_thread(onInitWith, "{\"resource_bundle_path\":\"/first/TrellisResources.bundle\"}",
                     5000);
  CHECK(waitForParentDir("/first"), "first OnInit not applied");
  e2e_on_host_thread(onInitWith, "{\"resource_bundle_path\":\"/second/TrellisResources.bundle\"}",
                     5000);
  CHECK(waitForParentDir("/second"), "second OnInit did not replace the first");
}

static void testBadInputAtEveryEntryPoint(void) {
  /* One text of 10 MiB that opens an object and does not close it, and one of 100 000 nested
     arrays, which would exhaust the stack of a parser that recursed without a limit. */
  size_t big = 10u * 1024 * 1024;
  char* huge = malloc(big + 1);
  memset(huge, 'a', big);
  huge[0] = '{';
  huge[big] = '\0';
  size_t depth = 100000;
  char* nested = malloc(2 * depth + 1);
  memset(nested, '[', depth);
  memset(nested + depth, ']', depth);
  nested[2 * depth] = '\0';
  /* From NULL through invalid bytes, alone and inside a JSON string, to the two large texts and
     the empty one. */
  char* inputs[] = {NULL, "\xff\xfe\xc0\xaf", "{\"x\":\"\xed\xa0\x80\"}", huge, nested, ""};
  for (size_t i = 0; i < sizeof inputs / sizeof *inputs; ++i) {
    CHECK(e2e_on_host_thread(callEveryEntryPoint, inputs[i], 30000),
          "entry points hung on input %zu", i);
    /* Lets the work posted for one input run before the next is sent; the longer turn after the
       loop takes care of what is left. */
    e2e_iterate_for(50);
  }
  e2e_iterate_for(500);
  /* Bad init texts never clear good settings. */
  CHECK(waitForParentDir("/second"), "bad OnInit input changed the settings");
  /* Malformed UTF-8 counts as "", which parses; the huge and the deep texts do not. */
  CHECK(e2e_wait_logged("!!!parse wnd_init_param_data error.", 2), "bad placement JSON not logged");
  free(huge);
  free(nested);
}

static void testUtilities(void) {
  char text[64];
  CHECK(lib.formatSize(1536, text, sizeof text) == 6 && strcmp(text, "1.50KB") == 0, "%s", text);
  /* A buffer of 4 holds three characters and the terminator, so the text is cut to "1.5", while
     the return value remains the full length of 6. As with snprintf, a caller can tell from this
     that the buffer was too small. */
  CHECK(lib.formatSize(1536, text, 4) == 6 && strcmp(text, "1.5") == 0, "cut: %s", text);
  /* The second pair tells numbers from text: 2 is less than 10, whereas compared as characters "2"
     would sort after "10". */
  CHECK(lib.compareVersion("1.2.0", "1.2") == 1 && lib.compareVersion("2.0", "10.0") == 0,
        "compareVersion");
  CHECK(lib.md5("hello", text, sizeof text) == 32 &&
            strcmp(text, "5D41402ABC4B2A76B9719D911017C592") == 0,
        "md5: %s", text);
  CHECK(lib.httpToHttps(NULL, text, sizeof text) < 0, "httpToHttps of nothing");
  CHECK(lib.httpToHttps("http://a", text, sizeof text) == 9 && strcmp(text, "https://a") == 0,
        "httpToHttps: %s", text);
  /* The placement record the C host sees. */
  struct {
    int64_t x, y, w, h, parent;
    bool is_child, is_close_on_deactive, can_resize, is_center_on_show;
  } param;
  /* The record is passed as a plain pointer, so its field order and types must match what the
     library writes. 12.9 is truncated to 12, and a key missing from the JSON leaves its flag
     false. */
  CHECK(lib.ParseWndInitParam("{\"x\":12.9,\"is_child\":true}", &param) == 1 && param.x == 12 &&
            param.is_child && !param.can_resize,
        "ParseWndInitParam");
  /* x still holds 12 from the call above, so finding 0 shows that a failed parse resets the record
     as well as returning 0. */
  CHECK(lib.ParseWndInitParam("{", &param) == 0 && param.x == 0, "ParseWndInitParam failure");
}

static void testExportedData(void* handle) {
  static const struct {
    const char* symbol;
    const char* value;
  } texts[] = {
      {"kDistributedObjectServerNameKey", "VaziVuveroz.Chanel"},
      {"kDistributedObjectClientNameKey", "Clipster.zelk.Chanel"},
      {"kDockClientCaptureAppNameKey", "Clipster"},
      {"kDockClientCaptureIdentifierKey", "pelto.zelk.com.Clipster"},
      {"kDistributedObjectServerForDockVideoPlayerNameKey", "VaziVuveroz.VideoPlayer.Dock.Chanel"},
      {"kDistributedObjectDockClientVideoPlayerNameKey", "DockClient.VideoPlayer.Chanel"},
      {"kDockClientVideoPlayerAppNameKey", "VideoPlayer"},
      {"kDockClientVideoPlayerIdentifierKey", "com.zelk.client.VideoPlayer2"},
      {"kPlayVideoInfoKey", "PlayVideo.Info.Key"},
      {"kDistributedObjectServerForDockMsgBoxNameKey", "VaziVuveroz.MsgBox.Dock.Chanel"},
      {"kDistributedObjectDockClientMsgBoxNameKey", "DockClient.MsgBox.Chanel"},
      {"kDockClientMsgBoxAppNameKey", "MsgBox"},
      {"kDockClientMsgBoxIdentifierKey", "com.zelk.client.MsgBox"},
      {"kMsgBoxUnreadMsgsNameKey", "ZelkPlus.UnreadMsgs.Name.Key"},
      {"kMsgBoxActiveKey", "ZelkPlus.MsgBox.Active.Key"},
  };
  for (size_t i = 0; i < sizeof texts / sizeof *texts; ++i) {
    /* These exports are character arrays, so the symbol's address is itself the text. The two URLs
       at the end of this case are pointer variables and need one more dereference. */
    const char* value = dlsym(handle, texts[i].symbol);
    CHECK(value && strcmp(value, texts[i].value) == 0, "%s", texts[i].symbol);
  }
  const int32_t* message_id = dlsym(handle, "messageID");
  const int32_t* player_id = dlsym(handle, "messageIDVideoPlayer");
  const int32_t* separator = dlsym(handle, "x_sperator_line");
  CHECK(message_id && *message_id == 0x1111, "messageID");
  CHECK(player_id && *player_id == 0x6111, "messageIDVideoPlayer");
  CHECK(separator && *separator == 64, "x_sperator_line");
  const double* max_text = dlsym(handle, "kMaxTextLenght");
  const double* space = dlsym(handle, "kSpace");
  const double* tt = dlsym(handle, "ttspace");
  CHECK(max_text && *max_text == 300.0 && space && *space == 16.0 && tt && *tt == 4.0,
        "layout constants");
  void** ports[] = {dlsym(handle, "captureServerConnection"),
                    dlsym(handle, "remoteVideoPlayerClientPort"),
                    dlsym(handle, "remoteMsgClientPort")};
  /* Two things are checked: the symbol exists, and the pointer stored in it is still null. */
  for (size_t i = 0; i < 3; ++i)
    CHECK(ports[i] && *ports[i] == NULL, "connection global %zu", i);
  const char** support = dlsym(handle, "kSupportZelk");
  const char** help = dlsym(handle, "kOnLineHelpZelk");
  CHECK(support && *support && strstr(*support, "/product_browser"), "kSupportZelk");
  CHECK(help && *help && strstr(*help, "/feedback/main"), "kOnLineHelpZelk");
}

/* Writes through a `void**` because ISO C defines no conversion from an object pointer to a
   function pointer. It returns 1 when a symbol is missing, so it belongs in main, where `handle`
   is in scope. */
#define LOAD(name)                                                   \
  do {                                                               \
    *(void**)&lib.name = dlsym(handle, #name);                       \
    if (!lib.name) {                                                 \
      fprintf(stdout, "FAILED: symbol %s is not exported\n", #name); \
      return 1;                                                      \
    }                                                                \
  } while (0)

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: trellis_entry_test libTrellis.so TrellisResources.bundle\n");
    return 2;
  }
  bundle_dir = argv[2];
  main_thread = pthread_self();
  if (!e2e_capture_log("trellis_entry_test"))
    return 2;
  /* A browser in a German session, where numbers print with a decimal comma. */
  setenv("LANG", "de_DE.UTF-8", 1);
  /* Both would take precedence over LANG, and a value inherited from the developer's shell would
     undo the German session. */
  unsetenv("LC_ALL");
  unsetenv("LC_NUMERIC");
  /* A C program starts in the "C" locale and this call only asks for it. The name is copied
     because a later setlocale may overwrite the returned string. */
  snprintf(host_locale, sizeof host_locale, "%s", setlocale(LC_ALL, NULL));
  /* Meant for the host's own first window; Qt takes such variables for itself. */
  setenv("DESKTOP_STARTUP_ID", "e2e-startup-id", 1);
  /* Taken before the library is loaded, so it is the baseline for what a child sees after the
     first window. */
  childPlatform(host_platform, sizeof host_platform);

  void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    fprintf(stdout, "FAILED: dlopen: %s\n", dlerror());
    return 1;
  }
  LOAD(OnInit);
  LOAD(onLoginStatusChange);
  LOAD(showWindow);
  LOAD(closeWindow);
  LOAD(showVokkoTray);
  LOAD(closeVokkoTray);
  LOAD(sendUnreadMsgNum);
  LOAD(onVokkoNotification);
  LOAD(onReceiveBrowserMsg);
  LOAD(updateCloudCollectionData);
  LOAD(initCapture);
  LOAD(showCaptureWindow);
  LOAD(closeCaptureWindow);
  LOAD(updateCaptureSetting);
  LOAD(openZelkPlayer);
  LOAD(closeVideoPlayer);
  LOAD(setVersionUpdateUrl);
  LOAD(setMouseGestureConfig);
  LOAD(getResourceParentDir);
  LOAD(getTextSize);
  LOAD(formatSize);
  LOAD(compareVersion);
  LOAD(md5);
  LOAD(httpToHttps);
  LOAD(ParseWndInitParam);

  /* Runs ahead of the cases that call into the library, so the connection globals are seen in
     their initial state. */
  testExportedData(handle);
  /* Has to precede the cases that show windows: it requires that no GUI application has been
     created in this process. */
  testDrawingUtilitiesFromAHostThread();
  testHostProcessStateSurvivesTheFirstWindow();
  testEntryPointsReturnAtOnceAndWorkRunsOnMain();
  testIgnoredWindowTypesOnlyLog();
  testCookieLengthRuleAndCookieNeverLogged();
  testBrowserMessageLineAndNotificationLog();
  testPageScaleMessage();
  testBookmarkImportAsksAndTakesTheListOnTheMainThread();
  testSecondOnInitReplacesTheFirst();
  testBadInputAtEveryEntryPoint();
  testUtilities();

  return e2e_finish();
}
