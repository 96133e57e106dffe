/*
 * Tells the bootstrap kept from scene 0 that the game scene has started, if it exists.
 */
#include "state/startup/GameInit2.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "state/startup/GameInit.h"

GRIYA_COMPONENT(GameInit2);

void GameInit2::Start() {
    if (Instance::Has<GameInit>())
        if (GameInit* init = Instance::Get<GameInit>()) init->GameStartInit();
}
