#pragma once
// How a mission's tag matches a reported event key. A tag whose last "_" segment is a
// number N ("Day_Passed_3") matches keys whose last segment is a number of at least N and
// which contain the rest of the tag; any other tag matches keys that contain it. Both
// tests ignore ASCII case.
#include <string>
#include <string_view>

namespace Solvane::Gameplay::Missions {

class MissionTag {
public:
    static bool Matches(std::string_view tag, std::string_view eventKey);
    static std::string ToLower(std::string_view s);
};

}  // namespace Solvane::Gameplay::Missions
