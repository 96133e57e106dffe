// A headless game playing with auto-save on is killed with SIGKILL at 50 random moments;
// after each kill the next start must load every record whole: the last completed save or
// a newer one, never a record mixing two saves.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct ChildRun {
    std::string output;
    int status = 0;
};

// Starts the child and kills it `killAfterMs` after it started, or, with `afterLoad`, that
// long after it reported its loaded records (so the kill lands in play, whatever the speed
// of the machine); a negative delay lets it end by itself, up to a generous limit. Collects
// everything it printed.
ChildRun RunChild(const fs::path& dir, int killAfterMs, bool afterLoad, bool checkOnly) {
    using Clock = std::chrono::steady_clock;
    int pipefd[2];
    EXPECT_EQ(::pipe(pipefd), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipefd[1], 1);
        ::close(pipefd[0]);
        ::close(pipefd[1]);
        if (checkOnly) ::execl(GRIYA_STATE_CHILD, GRIYA_STATE_CHILD, "--data", dir.c_str(), "--check-only", nullptr);
        else ::execl(GRIYA_STATE_CHILD, GRIYA_STATE_CHILD, "--data", dir.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(pipefd[1]);
    ChildRun run;
    const auto started = Clock::now();
    const auto limit = started + std::chrono::seconds(120);  // a hung child fails, never hangs the test
    auto deadline = killAfterMs >= 0 && !afterLoad ? started + std::chrono::milliseconds(killAfterMs) : limit;
    bool loaded = false;
    char buf[4096];
    bool open = true;
    while (open && Clock::now() < std::min(deadline, limit)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(std::min(deadline, limit) - Clock::now());
        pollfd p{pipefd[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::max<long long>(0, std::min<long long>(10, left.count())))) > 0) {
            ssize_t n = ::read(pipefd[0], buf, sizeof buf);
            if (n <= 0) open = false;
            else run.output.append(buf, static_cast<size_t>(n));
            if (afterLoad && !loaded && killAfterMs >= 0 && run.output.find("CHECKED\n") != std::string::npos) {
                loaded = true;
                deadline = Clock::now() + std::chrono::milliseconds(killAfterMs);
            }
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &run.status, 0);
    for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;) run.output.append(buf, static_cast<size_t>(n));
    ::close(pipefd[0]);
    return run;
}

struct Parsed {
    std::map<std::string, int> checked;  // record key -> step it loaded with
    bool checkedAll = false;
    int lastSaved = -1;
    int lastBegun = -1;
};

Parsed Parse(const std::string& output) {
    Parsed p;
    std::istringstream in(output);
    std::string word;
    std::string line;
    while (std::getline(in, line)) {
        if (!in.good() && !in.eof()) break;
        std::istringstream l(line);
        l >> word;
        if (word == "CHECK") {
            std::string key;
            int k = 0;
            if (l >> key >> k) p.checked[key] = k;
        } else if (word == "CHECKED") {
            p.checkedAll = true;
        } else if (word == "SAVED" && output.find(line + "\n") != std::string::npos) {
            int k = 0;
            if (l >> k) p.lastSaved = k;
        } else if (word == "BEGIN") {
            int k = 0;
            if (l >> k) p.lastBegun = k;
        }
    }
    return p;
}

TEST(NoDataLost, EveryStartAfterAKillLoadsWholeRecords) {
    fs::path dir = fs::temp_directory_path() / ("griya-nodatalost-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::mt19937 rng(20261227);
    // Kill moments: every other one during start-up (cloud load, first saves), the others
    // during play, counted from the moment the child reported what it loaded.
    std::uniform_int_distribution<int> killAt(0, 300);
    int lastSaved = 0;  // a fresh folder: the new save
    int lastBegun = 0;  // the newest step any run started
    int kills = 0, checks = 0;
    for (int round = 0; round <= 50; ++round) {
        const bool last = round == 50;
        ChildRun run = RunChild(dir, last ? -1 : killAt(rng), /*afterLoad=*/round % 2 == 1, last);
        Parsed p = Parse(run.output);
        if (!last) ++kills;
        if (!p.checked.empty()) {
            ++checks;
            for (auto& [key, k] : p.checked) {
                EXPECT_GE(k, 0) << "round " << round << ": " << key << " mixes two saves";
                EXPECT_GE(k, lastSaved) << "round " << round << ": " << key << " lost the save of step " << lastSaved;
                EXPECT_LE(k, lastBegun) << "round " << round << ": " << key;
            }
        }
        if (last) {
            EXPECT_TRUE(p.checkedAll) << run.output;
            EXPECT_EQ(p.checked.size(), 6u);
        }
        if (p.lastSaved >= 0) lastSaved = p.lastSaved;
        if (p.lastBegun >= 0) lastBegun = p.lastBegun;
    }
    EXPECT_EQ(kills, 50);
    EXPECT_GT(checks, 10) << "most kills should come after a start got as far as loading";
    fs::remove_all(dir);
}

}  // namespace
