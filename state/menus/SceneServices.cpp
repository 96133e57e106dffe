/*
 * Registers the scene's service components, each in its own namespace; of their behaviour just
 * SoundManager's start is defined here.
 */
#include "state/menus/SceneServices.h"

#include "engine/content/ComponentRegistry.h"

namespace Wiskara::Gameplay {
GRIYA_COMPONENT(DelayInit);
GRIYA_COMPONENT(DialogueMenu);
GRIYA_COMPONENT(GameMenu);
GRIYA_COMPONENT(GamePopup);
GRIYA_COMPONENT(GameMissionManager);
}  // namespace Wiskara::Gameplay

namespace Solvane::Gameplay::Cutscenes {
GRIYA_COMPONENT(GameCutsceneManager);
GRIYA_COMPONENT(GameCutsceneUI);
}  // namespace Solvane::Gameplay::Cutscenes

GRIYA_COMPONENT(SoundManager);
GRIYA_COMPONENT(InGameNotif);
GRIYA_COMPONENT(UIParticleBurst);

void SoundManager::Awake() {
    // The base class wakes first, so Init runs on an already awake AudioManager.
    AudioManager::Awake();
    Init();
}
