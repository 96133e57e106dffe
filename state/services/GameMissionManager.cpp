/*
 * Registers GameMissionManager as a component; its behaviour comes from MissionManager.
 */
#include "state/services/GameMissionManager.h"

#include "engine/content/ComponentRegistry.h"

namespace Wiskara::Gameplay {
GRIYA_COMPONENT(GameMissionManager);
}  // namespace Wiskara::Gameplay
