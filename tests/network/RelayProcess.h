/*
 * Starts the relay binary with its standard output on a pipe and reads the line that carries the
 * port. The constructor blocks until that line or the end of the output, so a non-zero port()
 * means the relay is already listening. Failure leaves port() at 0, which tests check first.
 */
#pragma once
// griya-relay run as its own process on localhost at a port the system picks: the first line
// it prints names the port. Stopped (SIGTERM) and reaped when the object goes.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace griya::test {

class RelayProcess {
public:
    RelayProcess() {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string bin = GRIYA_RELAY_BIN;
        char* argv[] = {bin.data(),
                        const_cast<char*>("--bind"),
                        const_cast<char*>("127.0.0.1"),
                        const_cast<char*>("--port"),
                        const_cast<char*>("0"),
                        nullptr};
        if (posix_spawn(&pid_, bin.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its write end, or a child that dies without printing would leave
        // fgets waiting forever.
        close(fds[1]);
        if (pid_ <= 0) {
            close(fds[0]);
            return;
        }
        FILE* out = fdopen(fds[0], "r");
        char line[128] = {};
        unsigned port = 0;
        if (out && std::fgets(line, sizeof line, out) && std::sscanf(line, "griya-relay listening on %u", &port) == 1)
            port_ = static_cast<uint16_t>(port);
        if (out) std::fclose(out);
    }
    ~RelayProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            // Waiting collects the exit status, so no zombie stays behind.
            waitpid(pid_, &status, 0);
        }
    }
    // A copy would signal and wait for the same process twice.
    RelayProcess(const RelayProcess&) = delete;
    RelayProcess& operator=(const RelayProcess&) = delete;

    uint16_t port() const { return port_; }

private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

}  // namespace griya::test
