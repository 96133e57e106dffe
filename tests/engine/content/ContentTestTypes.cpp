/*
 * Registers the components that documents may name by type.
 */
#include "tests/engine/content/ContentTestTypes.h"

#include "engine/content/ComponentRegistry.h"

namespace contenttest {
GRIYA_COMPONENT(Door);
GRIYA_COMPONENT(Gate);
GRIYA_COMPONENT(Badge);
}  // namespace contenttest
