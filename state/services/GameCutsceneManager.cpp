/*
 * Registers GameCutsceneManager with the component registry; the class takes its behaviour from
 * CutsceneManager.
 */
#include "state/services/GameCutsceneManager.h"

#include "core/cutscenes/CutsceneUI.h"
#include "engine/content/ComponentRegistry.h"

namespace Solvane::Gameplay::Cutscenes {
GRIYA_COMPONENT(GameCutsceneManager);
}  // namespace Solvane::Gameplay::Cutscenes
