/*
 * Decides whether an event key satisfies a mission's tag. A tag ending in a number is a threshold:
 * the key must end in a number at least as large and contain the rest of the tag. Other tags only
 * need to occur somewhere in the key, and letter case is ignored in both forms.
 */
#include "core/missions/MissionTag.h"

#include <charconv>
#include <optional>

namespace Solvane::Gameplay::Missions {
namespace {

// The last "_" segment as a 32-bit whole number (an optional sign, then digits).
std::optional<long long> LastNumber(std::string_view s, size_t& segmentStart) {
    size_t cut = s.rfind('_');
    segmentStart = cut == std::string_view::npos ? 0 : cut + 1;
    std::string_view seg = s.substr(segmentStart);
    // from_chars takes a minus sign but not a plus, so one plus is removed by hand; a second one
    // makes the segment no number.
    if (!seg.empty() && seg.front() == '+') seg.remove_prefix(1);
    if (seg.empty() || seg.front() == '+') return std::nullopt;
    int value = 0;
    auto [ptr, ec] = std::from_chars(seg.data(), seg.data() + seg.size(), value);
    // Rejects values beyond int and trailing characters, so "12a" counts as text.
    if (ec != std::errc() || ptr != seg.data() + seg.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string MissionTag::ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool MissionTag::Matches(std::string_view tag, std::string_view eventKey) {
    std::string key = ToLower(eventKey);
    size_t tagSegment = 0;
    if (auto n = LastNumber(tag, tagSegment)) {
        // The underscore before the number is cut off too. Tag "Sell_Fish_5" leaves "sell_fish"
        // and 5, so "Sell_Fish_7" matches and "Sell_Fish_3" does not.
        std::string rest = ToLower(tag.substr(0, tagSegment == 0 ? 0 : tagSegment - 1));
        size_t keySegment = 0;
        auto m = LastNumber(eventKey, keySegment);
        return m && *m >= *n && key.find(rest) != std::string::npos;
    }
    return key.find(ToLower(tag)) != std::string::npos;
}

}  // namespace Solvane::Gameplay::Missions
