#pragma once
// The messages between the relay and its users, each a code byte then its fields (Bytes.h).
// A host asks for an allocation and gets its id and join code; a client joins by code; then
// the relay forwards: what the host sends to a slot reaches that client, what a client sends
// reaches the host with the client's slot. Forwarded payloads keep their channel.
#include <cstdint>

namespace engine::net::relay {

enum Code : uint8_t {
    kAllocate = 1,      // host -> relay: max connections (u8), connection type (text8)
    kAllocated = 2,     // relay -> host: status, allocation id (var), join code (text8)
    kJoin = 3,          // client -> relay: join code (text8)
    kJoined = 4,        // relay -> client: status
    kClientJoined = 5,  // relay -> host: slot (var)
    kClientLeft = 6,    // relay -> host: slot (var)
    kToClient = 7,      // host -> relay: slot (var), channel (u8), payload
    kFromHost = 8,      // relay -> client: channel (u8), payload
    kToHost = 9,        // client -> relay: channel (u8), payload
    kFromClient = 10,   // relay -> host: slot (var), channel (u8), payload
    kKick = 11,         // host -> relay: slot (var)
};

enum Status : uint8_t {
    kOk = 0,
    kNoSuchCode = 1,
    kFull = 2,
    kBadRequest = 3,
};

// The most connections one allocation may ask for, beside its host.
inline constexpr int kMaxAllocationConnections = 64;
inline constexpr size_t kMaxCodeLength = 32;
inline constexpr size_t kMaxConnectionTypeLength = 16;

inline const char* StatusText(uint8_t status) {
    switch (status) {
        case kOk: return "ok";
        case kNoSuchCode: return "no allocation has this join code";
        case kFull: return "the allocation is full";
        default: return "the relay refused the request";
    }
}

}  // namespace engine::net::relay
