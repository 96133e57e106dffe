/*
 * Enters SkinRenderer in the component registry; the class needs no other code.
 */
#include "core/looks/SkinRenderer.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(SkinRenderer);
