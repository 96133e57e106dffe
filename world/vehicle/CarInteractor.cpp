/*
 * Registers the get-on offer as a component; its behaviour is inline.
 */
#include "world/vehicle/CarInteractor.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(CarInteractor);
