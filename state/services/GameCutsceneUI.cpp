/*
 * Registers GameCutsceneUI as a component; its behaviour comes from CutsceneUI.
 */
#include "state/services/GameCutsceneUI.h"

#include "engine/content/ComponentRegistry.h"

namespace Solvane::Gameplay::Cutscenes {
GRIYA_COMPONENT(GameCutsceneUI);
}  // namespace Solvane::Gameplay::Cutscenes
