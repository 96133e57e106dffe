/*
 * Runs the base class's Awake first, then Init.
 */
#include "state/services/SoundManager.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(SoundManager);

void SoundManager::Awake() {
    AudioManager::Awake();
    Init();
}
