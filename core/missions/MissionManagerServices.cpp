// The tracker's dressing: toasts and the money burst.
#include "core/missions/MissionManager.h"

namespace Solvane::Gameplay::Missions {

void MissionManager::FindBurst() {}
void MissionManager::FlyMoney(engine::Transform*) {}
void MissionManager::PushToast(const char*, const MissionInfo&, float, float, const char*) {}

}  // namespace Solvane::Gameplay::Missions
