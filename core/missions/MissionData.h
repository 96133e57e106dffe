#pragma once
// The save record of the mission tracker: the keys of claimed missions and the state of
// every current mission.
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/BaseData.h"

namespace Solvane::Data {

struct MissionDataInfo {
    int32_t Progress = 0;        // matching events counted so far
    std::string Tag;             // the definition's EventTags when the mission was added
    std::string MissionKey;
    std::vector<std::string> Datas;  // free-form markers stored by story content

    template <class V>
    void Visit(V& v) {
        v("Progress", Progress);
        v("Tag", Tag);
        v("MissionKey", MissionKey);
        v("Datas", Datas);
    }
    friend bool operator==(const MissionDataInfo&, const MissionDataInfo&) = default;
};

class MissionData : public BaseData, public IGooglePlayGameData, public IInstancedData {
public:
    std::vector<std::string> ClaimedMissions;
    std::vector<MissionDataInfo> CurrentMissions;

    MissionData() {
        Key = "MissionData";
        Name = "Misi";
        Bind(*this);
    }
    template <class V>
    void Visit(V& v) {
        v("ClaimedMissions", ClaimedMissions);
        v("CurrentMissions", CurrentMissions);
    }
};

}  // namespace Solvane::Data
