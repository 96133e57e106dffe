#pragma once
// The wire form of keyed calls: each family and kind has its call id, and every payload is
// the key's presence byte, the key, then the value of the kind. Texts travel as two-byte
// characters and are bounded (key 64, text 512 characters, each chat field 512); a payload
// that does not read whole within those bounds, or holds a broken character, is refused.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "network/rpc/RPCValue.h"

namespace griya::net::rpc {

inline constexpr size_t kMaxKeyLength = 64;
inline constexpr size_t kMaxTextLength = 512;

uint32_t CallId(RPCFamily family, RPCKind kind);
struct CallKind {
    RPCFamily family;
    RPCKind kind;
};
std::optional<CallKind> KindOfCall(uint32_t callId);

// UTF-8 to two-byte characters (a broken byte becomes U+FFFD) and back (false on a broken pair).
std::u16string ToUtf16(const std::string& s);
bool ToUtf8(const std::u16string& s, std::string& out);
// The length in two-byte characters, as the bounds count it.
size_t WireLength(const std::string& s);

struct Decoded {
    std::optional<std::string> key;
    RPCValue value;
};

// False (and nothing written) when the key or a text is over its bound. An absent text is
// a Text call whose value is none.
bool Encode(const std::optional<std::string>& key, RPCKind kind, const RPCValue& value, std::vector<uint8_t>& out);
std::optional<Decoded> Decode(RPCKind kind, std::span<const uint8_t> payload);

}  // namespace griya::net::rpc
