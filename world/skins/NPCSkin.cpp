/*
 * Registers NPCSkin as a component; its behaviour is inherited.
 */
#include "world/skins/NPCSkin.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(NPCSkin);
