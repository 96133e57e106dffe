#pragma once
// Switches scene content with the current missions: an entry is on while one of its missions
// is current and unfinished and, with KeepUntillMissionClaimed, also while the completed
// mission waits to be claimed (OnActive is raised once more then); it goes off when the mission
// is claimed, or at completion without the keep. Entries start off without raising anything.
#include <string>
#include <vector>

#include "core/missions/MissionInfo.h"
#include "engine/base/Component.h"
#include "story/missions/SceneBinding.h"

namespace Solvane::Gameplay::Missions {

class GameMissionObjectShower : public engine::Behaviour {
public:
    struct ShowInfo {
        std::vector<std::string> Missions;  // mission keys (missionKeys)
        bool KeepUntillMissionClaimed = true;
        griya::story::SceneBinding OnActive;
        griya::story::SceneBinding OnInactive;
        bool IsActive = false;

        template <class V>
        void Visit(V& v) {
            v("Missions", Missions);
            v("KeepUntillMissionClaimed", KeepUntillMissionClaimed);
            v("OnActive", OnActive);
            v("OnInactive", OnInactive);
        }
    };

    std::vector<ShowInfo> ShowInfos;

    template <class V>
    void Visit(V& v) {
        v("ShowInfos", ShowInfos);
    }

    void Awake() override;
    void OnDestroy() override;
    void CheckMission(const MissionInfo& mission);

private:
    engine::ListenerId listeners_[3] = {0, 0, 0};
};

}  // namespace Solvane::Gameplay::Missions
