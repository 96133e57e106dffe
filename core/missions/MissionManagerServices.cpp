// The tracker's dressing: mission toasts and the money burst of a claim. Both are optional:
// without a toast service or burst in the scene the steps they dress still run in full.
#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "core/ui/GameNotif.h"
#include "core/ui/ParticleBurst.h"

namespace Solvane::Gameplay::Missions {

void MissionManager::FindBurst() {
    if (Instance::Has<Solvane::UI::ParticleBurst>()) burst = Instance::Get<Solvane::UI::ParticleBurst>();
}

void MissionManager::FlyMoney(engine::Transform* from) {
    if (burst && from) burst->ShowMoneyBurst(from->position(), 50.0f, 10);
}

void MissionManager::PushToast(const char* entry, const MissionInfo& definition, float duration, float delay,
                               const char* sound) {
    auto toast = Solvane::UI::GameNotif::Push(ToastText(entry, definition));
    if (!toast) return;
    toast->Icon(definition.Icon).Duration(duration).Delay(delay).Sound(sound);
}

}  // namespace Solvane::Gameplay::Missions
