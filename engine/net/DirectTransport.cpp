/*
 * Builds a server or client transport by making the object and then opening its EnetHost; a failed
 * open returns null and frees the object.
 */
#include "engine/net/DirectTransport.h"

namespace engine::net {

std::unique_ptr<DirectTransport> DirectTransport::Listen(const std::string& bindAddress, uint16_t port,
                                                         size_t maxClients) {
    auto t = std::make_unique<DirectTransport>();
    if (!t->host_.Listen(bindAddress, port, maxClients)) return nullptr;
    // Connect leaves this false, so IsServer() tells the two apart.
    t->server_ = true;
    return t;
}

std::unique_ptr<DirectTransport> DirectTransport::Connect(const std::string& address, uint16_t port) {
    auto t = std::make_unique<DirectTransport>();
    if (!t->host_.Connect(address, port)) return nullptr;
    return t;
}

}  // namespace engine::net
