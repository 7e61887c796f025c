// bench_download: the installer download of the update flow (DownloadTask streaming into an
// InstallerFile) on a large file from the local service over loopback, while the main thread
// runs its GLib main loop as a browser's does, against `curl -o FILE` into the same folder in the
// same run. Two moments are timed: the last byte written (the completion callback), against
// curl's end; and the image whole under its name, which the library syncs before the rename,
// against curl followed by `sync FILE` (coreutils), which does the same.
//   rows: both throughputs (target >= 0.9 of the peer's), and the process's peak resident memory
//         over the timed rounds (target <= 64 MiB; the curl runs' peak as the peer)
//   BENCH_DOWNLOAD_BYTES overrides the file size (1 GiB).

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/proc_status.h"
#include "bench/table_row.h"
#include "platform/base/files.h"
#include "platform/base/leading_integer.h"
#include "platform/base/main_thread.h"
#include "tests/support/child_process.h"
#include "tests/support/service_process.h"
#include "trellis/update/download_task.h"
#include "trellis/update/installer_file.h"

namespace {

constexpr int kRounds = 5;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr auto kLongest = std::chrono::minutes(10);

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

bool run(const std::string& program, const std::vector<std::string>& args) {
  test_support::ChildProcess child(program, args);
  child.closeInput();
  return child.waitForExit(kLongest) == 0;
}

struct CurlTimes {
  double written = -1;  // curl alone: the file in the page cache
  double synced = -1;   // then `sync FILE`: the file on disk
};

CurlTimes timeCurl(const std::string& url, const std::string& path, size_t expected) {
  CurlTimes times;
  const auto started = Clock::now();
  if (!run("/usr/bin/curl", {"-s", "-f", "-o", path, url})) {
    return times;
  }
  const double written = seconds(Clock::now() - started);
  if (!run("/usr/bin/sync", {path})) {
    return times;
  }
  const double synced = seconds(Clock::now() - started);
  std::error_code error;
  if (std::filesystem::file_size(path, error) == expected) {
    times = {written, synced};
  }
  std::filesystem::remove(path, error);
  return times;
}

struct LibraryTimes {
  double written = -1;  // the last byte in the temporary file (the completion callback)
  double saved = -1;    // the image synced and renamed: whole under its name
};

LibraryTimes timeLibrary(const std::string& url, const std::string& path, size_t expected) {
  auto task = trellis::DownloadTask::initWithURL(url);
  auto file = std::make_shared<trellis::InstallerFile>(path);
  task->setBodySink(file);
  LibraryTimes times;
  bool ended = false;
  bool saved = false;
  const auto started = Clock::now();
  task->setDownloadTaskResposeBlock([&](trellis::DownloadTask&) {
    times.written = seconds(Clock::now() - started);
    file->commit([&](bool committed) {
      times.saved = seconds(Clock::now() - started);
      saved = committed;
      ended = true;
    });
  });
  task->setWriteFailureBlock([&](trellis::DownloadTask&, const std::string& reason) {
    std::fprintf(stderr, "bench_download: %s\n", reason.c_str());
    ended = true;
  });
  task->start();
  const bool finished = platform::runMainLoopUntil([&] { return ended; }, 10 * 60 * 1000);
  task->clearData();
  std::error_code error;
  const bool whole = std::filesystem::file_size(path, error) == expected;
  std::filesystem::remove(path, error);
  return finished && saved && whole ? times : LibraryTimes{};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Resident peak of this process since the last reset.
double peakResidentMiB() {
  return bench::statusMiB("/proc/self/status", "VmHWM");
}

void resetPeakResident() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Largest resident peak of the children waited for so far (the curl runs).
double childrenPeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main() {
  const char* size_text = std::getenv("BENCH_DOWNLOAD_BYTES");
  const auto size =
      static_cast<size_t>(size_text ? platform::leadingInteger(size_text) : int64_t{1} << 30);
  platform::markMainThread();
  test_support::ServiceProcess service({"--installer-size", std::to_string(size)}, "",
                                       TRELLIS_SERVICE_PROGRAM);
  if (!service.ready()) {
    std::fprintf(stderr, "bench_download: the service did not start\n");
    return 1;
  }
  const std::string url = service.url("/download/bench.dmg");
  const std::string folder =
      platform::temporaryDirectory() + "/bench-download-" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  const std::string curl_path = folder + "/curl.dmg";
  const std::string library_path = folder + "/library.dmg";

  // Warm-up, outside the figures: the service's first file, the connection code, the folder.
  if (timeCurl(url, curl_path, size).synced < 0 || timeLibrary(url, library_path, size).saved < 0) {
    std::fprintf(stderr, "bench_download: the warm-up download failed\n");
    return 1;
  }
  resetPeakResident();
  std::vector<double> curl_written;
  std::vector<double> curl_synced;
  std::vector<double> library_written;
  std::vector<double> library_saved;
  for (int round = 0; round < kRounds; ++round) {
    const CurlTimes curl = timeCurl(url, curl_path, size);
    const LibraryTimes library = timeLibrary(url, library_path, size);
    if (curl.synced < 0 || library.saved < 0) {
      std::fprintf(stderr, "bench_download: a download failed (curl %.3f s, library %.3f s)\n",
                   curl.synced, library.saved);
      return 1;
    }
    std::printf(
        "round %d: curl -o FILE %.3f s, + sync FILE %.3f s; library written %.3f s, saved %.3f s\n",
        round + 1, curl.written, curl.synced, library.written, library.saved);
    curl_written.push_back(curl.written);
    curl_synced.push_back(curl.synced);
    library_written.push_back(library.written);
    library_saved.push_back(library.saved);
  }
  std::filesystem::remove_all(folder);

  const double file_mib = static_cast<double>(size) / kMiB;
  const auto rate = [file_mib](const std::vector<double>& times) {
    return file_mib / median(times);
  };
  const double rss = peakResidentMiB();
  const double curl_rss = childrenPeakResidentMiB();
  std::printf("file: %.0f MiB in %s, medians of %d rounds\n", file_mib, folder.c_str(), kRounds);
  std::printf("written:  library %.0f MiB/s, curl -o FILE %.0f MiB/s\n", rate(library_written),
              rate(curl_written));
  std::printf("on disk:  library %.0f MiB/s, curl -o FILE + sync FILE %.0f MiB/s\n",
              rate(library_saved), rate(curl_synced));
  std::printf("peak resident: library process %.1f MiB, curl %.1f MiB\n", rss, curl_rss);

  const std::string size_label = bench::format("%.0f MiB", file_mib);
  const auto throughputRow = [&](const std::string& what, const std::vector<double>& library,
                                 const std::string& peer, const std::vector<double>& curl) {
    const double ratio = rate(library) / rate(curl);
    bench::printTableRow(std::string("installer download ") + size_label + ", " + what + " (MiB/s)",
                         bench::format("%.0f", rate(library)),
                         peer + bench::format(" %.0f", rate(curl)), bench::format("%.2f", ratio),
                         ">= 0.90", ratio >= 0.9);
  };
  throughputRow("last byte written, GLib loop on main", library_written, "curl -o FILE",
                curl_written);
  throughputRow("synced under its name", library_saved, "curl -o + sync FILE", curl_synced);
  bench::printTableRow(
      std::string("installer download ") + size_label + ", peak resident memory (MiB)",
      bench::format("%.1f", rss), bench::format("curl %.1f", curl_rss),
      bench::format("%.2f", rss / curl_rss), "<= 64", rss <= 64);
  return 0;
}
