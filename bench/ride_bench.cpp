// The whole process of a 2,000-frame headless ride in "G" mode, on one thread and on two: start-up, scene, every
// frame, exit, as a user runs it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

namespace {
constexpr long ride_frames = 2000;

// Runs the ride; its status, and the CPU time it took in seconds through usage.
int ride(int threads, double& cpu_seconds) {
  const std::string frames = std::to_string(ride_frames), n = std::to_string(threads);
  const char* const argv[] = {VELMORA_BIN, "--headless", "--quiet", "--keys", "G",     "--frames",
                              frames.c_str(), "--threads", n.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The summary line would mix with the benchmark's table.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, VELMORA_BIN, &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_HeadlessRide(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  double cpu = 0;
  for (auto _ : state) {
    double seconds = 0;
    if (ride(threads, seconds) != 0) {
      state.SkipWithError("velmora failed");
      return;
    }
    cpu += seconds;
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(ride_frames), benchmark::Counter::kIsIterationInvariantRate);
  // The process's own CPU time, both threads together: the benchmark's CPU column counts only its own.
  state.counters["process_cpu_ms"] =
      benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadlessRide)->ArgName("threads")->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);
}  // namespace
