// bench_download: throughput and peak memory of DownloadTask on a large file served by the local
// service, against `curl -o /dev/null` on the same URL in the same run.
//   targets: throughput ratio >= 0.9; peak RSS <= file size + 64 MiB (the file is kept in memory)
//   BENCH_DOWNLOAD_BYTES overrides the file size (1 GiB).

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/leading_integer.h"
#include "platform/base/main_thread.h"
#include "tests/support/child_process.h"
#include "tests/support/service_process.h"
#include "trellis/update/download_task.h"

namespace {

constexpr int kRounds = 3;
constexpr double kMiB = 1024.0 * 1024.0;

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Wall time of one curl download, or a negative value when curl fails.
double timeCurl(const std::string& url) {
  const auto started = Clock::now();
  test_support::ChildProcess curl("/usr/bin/curl", {"-s", "-f", "-o", "/dev/null", url});
  curl.closeInput();
  const int status = curl.waitForExit(std::chrono::minutes(10));
  return status == 0 ? seconds(Clock::now() - started) : -1;
}

// Wall time of one DownloadTask from start to completion, or negative when it did not finish
// with every byte.
double timeDownloadTask(const std::string& url, size_t expected) {
  auto task = trellis::DownloadTask::initWithURL(url);
  bool done = false;
  size_t received = 0;
  task->setDownloadTaskResposeBlock([&](trellis::DownloadTask& t) {
    received = t.data().size();
    done = true;
  });
  const auto started = Clock::now();
  task->start();
  if (!platform::runMainLoopUntil([&] { return done; }, 10 * 60 * 1000)) {
    return -1;
  }
  const double elapsed = seconds(Clock::now() - started);
  task->clearData();
  return received == expected ? elapsed : -1;
}

double peakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0 / kMiB;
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

  double best_curl = 1e9;
  double best_task = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    const double curl = timeCurl(url);
    const double task = timeDownloadTask(url, size);
    if (curl < 0 || task < 0) {
      std::fprintf(stderr, "bench_download: a download failed (curl %.3f s, task %.3f s)\n", curl,
                   task);
      return 1;
    }
    std::printf("round %d: curl %.3f s, DownloadTask %.3f s\n", round + 1, curl, task);
    best_curl = std::min(best_curl, curl);
    best_task = std::min(best_task, task);
  }
  const double file_mib = static_cast<double>(size) / kMiB;
  const double curl_rate = file_mib / best_curl;
  const double task_rate = file_mib / best_task;
  const double ratio = task_rate / curl_rate;
  const double rss = peakRssMiB();
  const double rss_limit = file_mib + 64;
  std::printf("file: %.0f MiB\n", file_mib);
  std::printf("curl -o /dev/null: %.0f MiB/s\n", curl_rate);
  std::printf("DownloadTask:      %.0f MiB/s\n", task_rate);
  std::printf("throughput ratio:  %.2f (target >= 0.90) %s\n", ratio,
              ratio >= 0.9 ? "met" : "MISSED");
  std::printf("peak RSS:          %.0f MiB (target <= %.0f MiB) %s\n", rss, rss_limit,
              rss <= rss_limit ? "met" : "MISSED");
  return 0;
}
