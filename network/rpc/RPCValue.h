#pragma once
// The value a keyed call carries: none, or one of six kinds. An absent text arrives as none,
// so none and the empty text stay apart.
#include <cstdint>
#include <string>
#include <variant>

#include "network/rpc/GameChat.h"

using RPCValue = std::variant<std::monostate, int32_t, float, std::string, uint64_t, bool, GameChat>;

// The kinds in the order of RPCValue's alternatives.
enum class RPCKind : uint8_t { None = 0, Int = 1, Float = 2, Text = 3, ULong = 4, Bool = 5, Chat = 6 };
inline constexpr int kRPCKindCount = 7;

enum class RPCFamily : uint8_t { Other = 0, Me = 1, Server = 2 };
