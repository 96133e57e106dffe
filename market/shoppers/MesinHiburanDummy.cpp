/*
 * Only makes the marker known to the component registry.
 */
#include "market/shoppers/MesinHiburanDummy.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(MesinHiburanDummy);
