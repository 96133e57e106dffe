#pragma once
// The storage hooks of the save records: one text entry per key. Empty until start-up (or a
// test) fills them; a save or load through an empty hook throws std::logic_error.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Solvane::Data {

class SaveMethod {
public:
    std::function<void(const std::string& key, const std::string& text)> Save;
    // The stored text; empty text for a missing key.
    std::function<std::string(const std::string& key)> Load;
    std::function<bool(const std::string& key)> HasData;
    // Stores several entries in one transaction: all or none (throws when none were
    // stored). Optional: without it a group of saves is stored entry by entry with Save.
    // The texts are only viewed: they stay alive for the call.
    std::function<void(const std::vector<std::pair<std::string_view, std::string_view>>& entries)> SaveMany;
};

}  // namespace Solvane::Data
