// griya-relay: the relay that co-op rooms meet through. It prints the port it listens on as
// its first line (so a caller that asked for port 0 learns the one picked) and runs until
// it is interrupted or terminated.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/net/RelayServer.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: griya-relay [--bind ADDRESS] [--port PORT]\n"
                 "  --bind ADDRESS  address to listen on (default 0.0.0.0)\n"
                 "  --port PORT     UDP port to listen on, 0 for any free one (default 7780)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string bind = "0.0.0.0";
    long port = 7780;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--bind" || arg == "--port") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--bind") {
                bind = value;
            } else {
                char* end = nullptr;
                port = std::strtol(value.c_str(), &end, 10);
                if (value.empty() || *end != '\0' || port < 0 || port > 65535) return Usage();
            }
        } else {
            return Usage();
        }
    }
    engine::net::RelayServer relay;
    if (!relay.Listen(bind, static_cast<uint16_t>(port))) {
        std::fprintf(stderr, "griya-relay: cannot listen on %s:%ld\n", bind.c_str(), port);
        return 1;
    }
    // The stop signals are taken by asking for them between polls, not by a handler.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::printf("griya-relay listening on %u\n", static_cast<unsigned>(relay.Port()));
    std::fflush(stdout);
    const timespec now{};
    while (sigtimedwait(&stops, nullptr, &now) < 0) relay.Poll(10);
    relay.Close();
    return 0;
}
