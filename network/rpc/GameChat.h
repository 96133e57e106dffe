#pragma once
// One chat line as it travels: the sending player's name, then the message, both always set
// by the sender and written and read in that order.
#include <string>

struct GameChat {
    std::string Sender;
    std::string Message;

    bool operator==(const GameChat&) const = default;
};
