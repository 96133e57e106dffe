/*
 * Registers the empty component by name, so scene content can create it.
 */
#include "tools/aids/EconomyNormalizer.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(EconomyNormalizer);
