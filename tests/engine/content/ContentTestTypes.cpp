#include "tests/engine/content/ContentTestTypes.h"

#include "engine/content/ComponentRegistry.h"

namespace contenttest {
GRIYA_COMPONENT(Door);
GRIYA_COMPONENT(Gate);
}  // namespace contenttest
