#pragma once
// The gameplay scene's mission service (the core library's MissionManager).
#include "core/missions/MissionManager.h"

namespace Wiskara::Gameplay {

class GameMissionManager : public Solvane::Gameplay::Missions::MissionManager {};

}  // namespace Wiskara::Gameplay
