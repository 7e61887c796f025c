// trellis-host: loads the deliverables as a browser does and drives them from a command script.
//
//   trellis-host [--libdir DIR] [--demo | --script FILE]     (commands from stdin otherwise)

#include <glib-unix.h>
#include <signal.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/base/files.h"
#include "tools/host/command_table.h"
#include "tools/host/demo_script.h"
#include "tools/host/library_commands.h"
#include "tools/host/main_loop.h"
#include "tools/host/output.h"
#include "tools/hostkit/deliverables.h"

namespace {

struct Options {
  std::string libdir;
  std::string script_file;
  bool demo = false;
};

Options parseOptions(int argc, char** argv) {
  Options options;
  options.libdir = TRELLIS_BUILD_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--libdir" && i + 1 < argc) {
      options.libdir = argv[++i];
      char resolved[PATH_MAX];
      if (realpath(options.libdir.c_str(), resolved)) {
        options.libdir = resolved;
      }
    } else if (arg == "--script" && i + 1 < argc) {
      options.script_file = argv[++i];
    } else if (arg == "--demo") {
      options.demo = true;
    } else {
      std::fprintf(stderr, "usage: trellis-host [--libdir DIR] [--demo | --script FILE]\n");
      std::exit(2);
    }
  }
  return options;
}

std::string substitute(std::string line, const std::string& name, const std::string& value) {
  for (size_t at = line.find(name); at != std::string::npos;
       at = line.find(name, at + value.size())) {
    line.replace(at, name.size(), value);
  }
  return line;
}

// The host thread: reads commands and calls the libraries, as a browser's threads do.
void runCommands(std::istream& input, CommandTable& table, const std::string& libdir) {
  // Base address of the local web service that `./x demo` starts.
  const char* service_env = std::getenv("TRELLIS_SERVICE_URL");
  const std::string service = service_env ? service_env : "";
  std::string line;
  while (std::getline(input, line)) {
    line = substitute(line, "$BUNDLE", libdir + "/TrellisResources.bundle");
    line = substitute(line, "$LIBDIR", libdir);
    line = substitute(line, "$SERVICE", service);
    try {
      if (!table.run(line)) {
        break;
      }
    } catch (const std::exception& error) {
      output::printError(std::string("bad argument: ") + error.what());
    }
  }
  main_loop::quit();
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  setenv("TRELLIS_LOG", "stderr", 0);

  const Deliverables libraries(options.libdir);
  for (const LoadedLibrary* lib : libraries.all()) {
    output::printLine(
        {{"library", lib->name()}, {"loaded", lib->isLoaded()}, {"error", lib->error()}});
  }

  CommandTable table;
  addHostCommands(table);
  addUiCommands(table);
  addTrellisCommands(table, libraries.trellis());
  addAccountCommands(table, libraries.account());
  addLumoraCommands(table, libraries.lumora());

  std::unique_ptr<std::istream> input;
  if (options.demo) {
    input = std::make_unique<std::istringstream>(kDemoScript);
  } else if (!options.script_file.empty()) {
    auto file = std::make_unique<std::ifstream>(options.script_file);
    if (!*file) {
      std::fprintf(stderr, "trellis-host: cannot read %s\n", options.script_file.c_str());
      return 2;
    }
    input = std::move(file);
  }
  std::istream& commands = input ? *input : std::cin;

  // A browser answers SIGTERM (a session ending, or a library asking it to quit) with its own
  // orderly shutdown; so does this host: it says so, leaves its loop and returns from main.
  static bool terminated = false;
  g_unix_signal_add(
      SIGTERM,
      [](gpointer) -> gboolean {
        terminated = true;
        output::printLine({{"host", "terminating"}, {"signal", "SIGTERM"}});
        main_loop::quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);

  std::thread host_thread(runCommands, std::ref(commands), std::ref(table), options.libdir);
  main_loop::run();
  if (terminated) {
    host_thread.detach();  // it may wait for a command line that never comes
  } else {
    host_thread.join();
  }
  return 0;
}
