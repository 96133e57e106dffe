#pragma once
// The kost's name as it is stored: ASCII letters, digits and blanks only, at most
// kMaxKosNameLength characters. Every writer cleans the name before it is stored.
#include <string>

inline constexpr size_t kMaxKosNameLength = 24;

std::string CleanKosName(const std::string& raw);
