/* Drives liblumora only through its exported C functions, as a browser does: the library is
 * loaded with dlopen, the main thread runs the default GLib context, and the calls come from
 * separate host threads. Pictures come from a loopback HTTPS service started here; log lines are
 * read back from standard error (TRELLIS_LOG=stderr). */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <glib.h>
#include <pthread.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "tests/e2e/support/e2e_host.h"

/* Starts the picture service as a child process, loads liblumora and judges it by its return
   values and by how often certain lines stand in the log. The service must come first: its port
   goes into images_json, and its certificate path into the settings file that TRELLIS_SETTINGS
   names before dlopen. Show and close requests from host threads are made while the main loop
   stands still; the loop is then turned by hand, so the window work has a known moment to run. Log
   counts run on from case to case, so a second window is awaited as a total of two. */
typedef void (*ViewerCallback)(int, const char*, size_t);

/* Filled by LOAD in main. dlsym checks no types, so these signatures have to agree with the
   library's by hand. */
static struct {
  void (*setResourceBundlePath)(const char*);
  void (*showWindow)(const char*, int32_t, const char*, int32_t, ViewerCallback);
  void (*closeWindow)(void);
  void (*MsgBubbleSendImageCallBack)(int);
  int (*getImage)(const char*, uint8_t*, size_t, int32_t*, int32_t*);
  int (*loadImage)(void*, const char*);
  int (*getBundle)(char*, size_t);
  int (*isAtLeastOS10_10)(void);
  int (*httpToHttps)(const char*, char*, size_t);
  /* These two are exported variables, not functions: dlsym gives the variable's address, so a
     value is read with one more dereference, as in *lib.kDragDistance. */
  const char* const* LUMORA_MODEL_IMAGE_LOADED;
  const double* kDragDistance;
} lib;

static const char* bundle_dir;
static int service_port;
static GPid service_pid;
/* The service runs for as long as service_in stays open, because it reads its standard input to
   the end before it stops. */
static gint service_in = -1, service_out = -1;
static char settings_path[256];
static char images_json[1024];

/* The cases judge the viewer by its log lines, so its commands are dropped here. */
static void onViewerCallback(int command, const char* data, size_t length) {
  (void)command, (void)data, (void)length;
}

/* ---- the picture service ---- */

static char tls_folder[] = "/tmp/lumora_e2e_tls_XXXXXX";

static bool startService(const char* program) {
  /* mkdtemp replaces the X's in place, so from here on tls_folder holds the real path, which
     stopService needs for its clean-up. */
  char* folder = tls_folder;
  if (!mkdtemp(folder))
    return false;
  char* argv[] = {(char*)program, folder, NULL};
  GError* error = NULL;
  if (!g_spawn_async_with_pipes(NULL, argv, NULL, G_SPAWN_DEFAULT, NULL, NULL, &service_pid,
                                &service_in, &service_out, NULL, &error)) {
    fprintf(stdout, "FAILED: cannot start %s: %s\n", program, error->message);
    g_error_free(error);
    return false;
  }
  char line[512];
  size_t used = 0;
  char c;
  /* One byte at a time up to the newline. If the service dies early, read returns 0, the line
     stays incomplete and the sscanf below fails, so a broken start is reported instead of waited
     for. */
  while (used + 1 < sizeof line && read(service_out, &c, 1) == 1 && c != '\n')
    line[used++] = c;
  line[used] = '\0';
  char ca[400];
  /* A line "port 40123 ca /tmp/d/cert.pem" yields 40123 and the path; the width 399 leaves room
     for the terminator in ca. */
  if (sscanf(line, "port %d ca %399s", &service_port, ca) != 2)
    return false;
  snprintf(settings_path, sizeof settings_path, "/tmp/lumora_entry_test_%d.json", (int)getpid());
  FILE* file = fopen(settings_path, "w");
  if (!file)
    return false;
  /* The certificate is new in each run and self-signed, so the settings have to name it as the
     authority for the HTTPS requests. */
  fprintf(file, "{\"kTlsCaFile\":\"%s\",\"kRequestTimeout\":20}", ca);
  fclose(file);
  return setenv("TRELLIS_SETTINGS", settings_path, 1) == 0;
}

static void stopService(void) {
  /* End of input is the service's signal to stop, so this comes before the wait. */
  close(service_in);
  int status = 0;
  waitpid(service_pid, &status, 0);
  close(service_out);
  unlink(settings_path);
  /* The 16 extra bytes hold the longer file name, "/cert.pem" with 9 characters. Both files must
     go before rmdir, which removes only an empty directory. */
  char path[sizeof tls_folder + 16];
  snprintf(path, sizeof path, "%s/cert.pem", tls_folder);
  unlink(path);
  snprintf(path, sizeof path, "%s/key.pem", tls_folder);
  unlink(path);
  rmdir(tls_folder);
}

/* Iterates the main loop until `fragment` has been logged `count` times, or 20 s pass. */
static bool iterateUntilLogged(const char* fragment, int count) {
  for (int i = 0; i < 2000; ++i) {
    /* The whole log is counted, so count is a total since the run began, not an increase since the
       call. */
    if (e2e_log_count(fragment) >= count)
      return true;
    e2e_iterate_for(10);
  }
  return false;
}

/* ---- cases ---- */

static void testExportsAndUtilities(void) {
  CHECK(*lib.kDragDistance == 5.0, "kDragDistance is %f", *lib.kDragDistance);
  CHECK(strcmp(*lib.LUMORA_MODEL_IMAGE_LOADED, "LUMORA_MODEL_IMAGE_LOADED") == 0,
        "notification name %s", *lib.LUMORA_MODEL_IMAGE_LOADED);
  const struct {
    const char* in;
    const char* out;
  } urls[] = {{"http://a.example/x", "https://a.example/x"},
              {"http://", "http://"},
              {"HTTP://a.example", "HTTP://a.example"},
              {"https://a.example", "https://a.example"}};
  for (size_t i = 0; i < sizeof urls / sizeof urls[0]; ++i) {
    char out[64];
    lib.httpToHttps(urls[i].in, out, sizeof out);
    CHECK(strcmp(out, urls[i].out) == 0, "httpToHttps(%s) gave %s", urls[i].in, out);
  }
  char bundle[512];
  lib.getBundle(bundle, sizeof bundle);
  CHECK(strcmp(bundle, bundle_dir) == 0, "getBundle gave %s", bundle);
  CHECK(lib.isAtLeastOS10_10() == 0, "a Linux release is no 10.10");
  int32_t width = 0, height = 0;
  /* With no buffer and capacity 0 the call still returns 1 and reports the size, which is how a
     caller learns how much to allocate: 160 * 120 * 4 = 76800 bytes. */
  CHECK(
      lib.getImage("nonexist.png", NULL, 0, &width, &height) == 1 && width == 160 && height == 120,
      "nonexist.png is %dx%d", width, height);
  uint8_t* pixels = malloc((size_t)width * height * 4);
  /* Looks at the fourth byte of the centre pixel: (60 * 160 + 80) * 4 + 3 = 38723. */
  CHECK(lib.getImage("nonexist.png", pixels, (size_t)width * height * 4, &width, &height) == 1 &&
            pixels[((size_t)(height / 2) * width + width / 2) * 4 + 3] == 255,
        "pixels of nonexist.png");
  free(pixels);
  CHECK(lib.getImage("no-such.png", NULL, 0, &width, &height) == 0, "a missing image was found");
  CHECK(lib.getImage("../TrellisResources.bundle/nonexist.png", NULL, 0, &width, &height) == 0,
        "a name walked out of the bundle");
  CHECK(lib.loadImage(NULL, "nonexist.png") == 0, "loadImage without a view");
}

/* Used twice: first when no viewer exists yet, later to close the second viewer. */
static void closeBeforeShow(void* unused) {
  (void)unused;
  lib.closeWindow();
  lib.MsgBubbleSendImageCallBack(1);
}

/* An empty cookie gives length 0, which the log is expected to show as signed out. */
static void showPictures(void* cookie) {
  lib.showWindow(images_json, (int32_t)strlen(images_json), cookie, (int32_t)strlen(cookie),
                 onViewerCallback);
}

static void answerAndClose(void* unused) {
  (void)unused;
  /* Both answers and the close are requested before the main loop turns again, so they wait there
     together. */
  lib.MsgBubbleSendImageCallBack(1);
  lib.MsgBubbleSendImageCallBack(42);
  lib.closeWindow();
}

static void testHostThreadsNeverWaitAndWindowWorkRunsOnMain(void) {
  CHECK(e2e_on_host_thread(closeBeforeShow, NULL, 5000), "closeWindow before showWindow blocked");
  e2e_iterate_for(50);
  CHECK(e2e_on_host_thread(showPictures, "Cookie: sid=e2e-secret-cookie-77", 5000),
        "showWindow did not return at once");
  /* Gives the log thread time to write. The main loop has not turned since showWindow, so a viewer
     line now could come only from work done on another thread. */
  g_usleep(200000);
  CHECK(e2e_log_count("open image viewer") == 0, "the window was built off the main thread");
  CHECK(iterateUntilLogged("[Lumora] initWithWindowNibPath success", 1), "no window");
  CHECK(iterateUntilLogged("resizedImageWithMaxDimension origin 800.000000 600.000000", 1),
        "the JPEG was not fetched");
  /* The GIF and the WebP are both 40x30 and log the same line, hence two. */
  CHECK(iterateUntilLogged("resizedImageWithMaxDimension origin 40.000000 30.000000", 2),
        "the GIF and the WebP were not fetched");
  CHECK(e2e_log_count("[lumora] showWindow logined = true") == 1, "sign-in state not logged");
  CHECK(e2e_on_host_thread(answerAndClose, NULL, 5000), "answers or close blocked");
  /* Lets the close run before the next show is requested. */
  e2e_iterate_for(200);
  /* A second request opens a new viewer, signed out this time. */
  CHECK(e2e_on_host_thread(showPictures, "", 5000), "second showWindow blocked");
  CHECK(iterateUntilLogged("[Lumora] initWithWindowNibPath success", 2), "no second window");
  CHECK(e2e_log_count("[lumora] showWindow logined = false") == 1, "sign-out not logged");
  CHECK(e2e_on_host_thread(closeBeforeShow, NULL, 5000), "closeWindow blocked");
  e2e_iterate_for(200);
  /* Checked last, so the lines of both viewers are covered. */
  CHECK(e2e_log_count("e2e-secret-cookie") == 0, "the cookie reached the log");
}

static void testRejectedListsOpenNoWindow(void) {
  const int opened = e2e_log_count("open image viewer");
  /* Text that is no JSON, an index of 3 with two pictures, and an empty array. */
  const char* lists[] = {"not json", "{\"c_index\":3,\"pics\":[{},{}]}", "[]"};
  for (size_t i = 0; i < sizeof lists / sizeof lists[0]; ++i)
    lib.showWindow(lists[i], 0, "", 0, NULL);
  lib.showWindow(NULL, 0, NULL, 0, NULL);
  e2e_iterate_for(500);
  CHECK(e2e_log_count("open image viewer") == opened, "a rejected list opened a window");
  /* A lower bound, since not every rejected call has to log this line. */
  CHECK(e2e_log_count("Rivuzavuze image viewer parse json failed!") >= 2, "parse failures");
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: lumora_entry_test liblumora.so BUNDLE picture-service\n");
    return 2;
  }
  bundle_dir = argv[2];
  if (!startService(argv[3])) {
    fprintf(stdout, "FAILED: the picture service did not start\n");
    return 1;
  }
  snprintf(images_json, sizeof images_json,
           "{\"c_index\":1,\"pics\":[{\"o_url\":\"http://127.0.0.1:%d/images/40x30.gif\"},"
           "{\"o_url\":\"//127.0.0.1:%d/images/800x600.jpg\",\"mid\":\"m1\"},"
           "{\"o_url\":\"http://127.0.0.1:%d/images/40x30.webp\"}]}",
           service_port, service_port, service_port);
  if (!e2e_capture_log("lumora_entry_test"))
    return 2;
  void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    fprintf(stdout, "FAILED: dlopen: %s\n", dlerror());
    return 1;
  }
/* The cast to the field's own type lets one macro load functions and variables alike. */
#define LOAD(name) lib.name = (__typeof__(lib.name))dlsym(handle, #name)
  LOAD(setResourceBundlePath);
  LOAD(showWindow);
  LOAD(closeWindow);
  LOAD(MsgBubbleSendImageCallBack);
  LOAD(getImage);
  LOAD(loadImage);
  LOAD(getBundle);
  LOAD(isAtLeastOS10_10);
  LOAD(httpToHttps);
  LOAD(LUMORA_MODEL_IMAGE_LOADED);
  LOAD(kDragDistance);
#undef LOAD
  if (!lib.setResourceBundlePath || !lib.showWindow || !lib.closeWindow ||
      !lib.MsgBubbleSendImageCallBack || !lib.getImage || !lib.loadImage || !lib.getBundle ||
      !lib.isAtLeastOS10_10 || !lib.httpToHttps || !lib.LUMORA_MODEL_IMAGE_LOADED ||
      !lib.kDragDistance) {
    fprintf(stdout, "FAILED: an exported symbol is missing\n");
    return 1;
  }
  lib.setResourceBundlePath(bundle_dir);

  testExportsAndUtilities();
  testHostThreadsNeverWaitAndWindowWorkRunsOnMain();
  testRejectedListsOpenNoWindow();

  stopService();
  return e2e_finish();
}
