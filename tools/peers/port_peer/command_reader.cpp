/*
 * Collects bytes from each input until a newline completes a command, then hands the line to the
 * handler from a GLib watch. A pause reads the same descriptors and buffers directly with poll(),
 * so half a line received before it is completed during it. The watches hold plain pointers to the
 * reader, which must live as long as the loop dispatches them.
 */
#include "tools/peers/port_peer/command_reader.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

CommandReader::CommandReader(const std::string& fifo_path, Handler handler)
    : handler_(std::move(handler)) {
  inputs_.reserve(2);  // the watches keep pointers to the inputs
  inputs_.emplace_back().fd = STDIN_FILENO;
  if (!fifo_path.empty()) {
    // A pipe that already exists makes mkfifo fail, and the open below then uses it. Opening for
    // reading and writing also returns at once, where a read-only open would wait for a writer.
    mkfifo(fifo_path.c_str(), 0600);
    inputs_.emplace_back().fd = open(fifo_path.c_str(), O_RDWR | O_CLOEXEC);
  }
  for (Input& input : inputs_) {
    if (input.fd >= 0) {
      watch(input);
    }
  }
}

void CommandReader::watch(Input& input) {
  struct Context {
    CommandReader* reader;
    Input* input;
  };
  auto* context = new Context{this, &input};
  g_unix_fd_add_full(
      G_PRIORITY_DEFAULT, input.fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP),
      [](gint, GIOCondition, gpointer data) -> gboolean {
        auto* c = static_cast<Context*>(data);
        std::vector<std::string> lines;
        const bool open = c->reader->readLines(*c->input, lines);
        for (const std::string& line : lines) {
          c->reader->handler_(line);
        }
        // Removing the source also runs the destroy callback, which frees the context.
        return open ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
      },
      context, [](gpointer data) { delete static_cast<Context*>(data); });
}

// Does one read, so it is called when data is waiting. After "raw a\nqu" it returns "raw a" and
// keeps "qu" in pending until the rest arrives.
bool CommandReader::readLines(Input& input, std::vector<std::string>& lines) {
  char buffer[4096];
  const ssize_t got = read(input.fd, buffer, sizeof(buffer));
  if (got <= 0) {
    input.fd = -1;  // ended (standard input of a launched program is often empty)
    return false;
  }
  input.pending.append(buffer, static_cast<size_t>(got));
  for (size_t end; (end = input.pending.find('\n')) != std::string::npos;) {
    lines.push_back(input.pending.substr(0, end));
    input.pending.erase(0, end + 1);
  }
  return true;
}

void CommandReader::pauseUntilResume() {
  for (;;) {
    std::vector<pollfd> fds;
    for (const Input& input : inputs_) {
      // An ended input stays in the list as -1, which poll() ignores, so that fds and inputs_ keep
      // the same indices.
      fds.push_back({.fd = input.fd, .events = POLLIN, .revents = 0});
    }
    if (poll(fds.data(), fds.size(), -1) <= 0) {
      continue;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      if (!(fds[i].revents & POLLIN)) {
        continue;
      }
      std::vector<std::string> lines;
      readLines(inputs_[i], lines);
      for (const std::string& line : lines) {
        if (line == "resume") {
          return;
        }
      }
    }
  }
}
