/*
 * Registers the silent footstep receiver, whose behaviour sits in its header.
 */
#include "world/player/PlayerFirstPersonFootstepController.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(PlayerFirstPersonFootstepController);
