#pragma once
// Peak resident memory of a griya run, as the process itself reached it.
//
// Linux carries the high-water mark of the process that starts a child into the child's
// ru_maxrss across exec, and a bench holds a game (and maybe a window) of its own: a griya it
// started itself would report at least the bench's peak. So the bench program is run again as
// a small launcher (a fresh image of a few megabytes) that starts griya and prints griya's own
// peak: a bench's main() first calls RunAsPeakLauncher.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace griya::bench {

constexpr const char* kPeakOf = "--peak-rss-of";

// Runs `argv` (stdout and stderr to /dev/null) and waits for it: its own peak resident
// memory in KiB, or -1 when it did not run or was killed.
inline long SpawnAndPeakKiB(char* const* argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = 0;
    rusage usage{};
    const bool ran = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0 &&
                     wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status);
    posix_spawn_file_actions_destroy(&actions);
    return ran ? usage.ru_maxrss : -1;
}

// The peak resident memory (MiB) of one run of `exe` with those arguments (the output is
// dropped); negative when it did not run or was killed. A run that ends with errors logged
// still counts.
inline double PeakRssOf(const std::string& exe, std::vector<std::string> args) {
    std::string self = "/proc/self/exe", flag = kPeakOf, program = exe;
    std::vector<char*> argv = {self.data(), flag.data(), program.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (!spawned || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    const long kib = std::strtol(text.c_str(), nullptr, 10);
    return kib > 0 ? static_cast<double>(kib) / 1024.0 : -1.0;
}

// The same for the griya this bench was built beside (GRIYA_EXE); negative without one.
inline double PeakRssOfGriya(std::vector<std::string> args) {
#ifdef GRIYA_EXE
    return PeakRssOf(GRIYA_EXE, std::move(args));
#else
    (void)args;
    return -1.0;
#endif
}

// Each iteration: the peak of griya run with `play` beside the peak of `griya --version` (the
// process and its libraries alone), as the counters "peak_rss_mb" and "version_rss_mb".
inline void MeasurePeakBesideVersion(benchmark::State& state, const std::vector<std::string>& play) {
    double peak = 0, version = 0;
    for (auto _ : state) {
        peak = PeakRssOfGriya(play);
        version = PeakRssOfGriya({"--version"});
        if (peak < 0 || version < 0) {
            state.SkipWithError("griya did not run");
            break;
        }
    }
    state.counters["peak_rss_mb"] = peak;
    state.counters["version_rss_mb"] = version;
}

// When this program was started as the launcher: runs the program it names, prints its peak
// (KiB) and gives the exit code for main() to return; otherwise -1.
inline int RunAsPeakLauncher(int argc, char** argv) {
    if (argc < 3 || std::string(argv[1]) != kPeakOf) return -1;
    const long kib = SpawnAndPeakKiB(argv + 2);
    if (kib < 0) return 1;
    std::printf("%ld\n", kib);
    return 0;
}

}  // namespace griya::bench
