/*
 * Copies the kept characters in order; dropped ones use up none of the length, so "a!b" becomes
 * "ab".
 */
#include "site/upkeep/KosName.h"

std::string CleanKosName(const std::string& raw) {
    std::string out;
    for (char c : raw) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
        if (keep && out.size() < kMaxKosNameLength) out.push_back(c);
    }
    return out;
}
