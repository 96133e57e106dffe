/*
 * Registers TokoDummy, whose Visit exposes two points, posisiDalamToko and posisiKasirToko.
 */
#include "market/shoppers/TokoDummy.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(TokoDummy);
