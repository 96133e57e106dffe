/*
 * Registers LayoutElement as a component; its data is in the header.
 */
#include "engine/ui/layout/LayoutElement.h"

#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

GRIYA_COMPONENT(LayoutElement);

}  // namespace engine::ui
