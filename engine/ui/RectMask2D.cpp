/*
 * Registers RectMask2D as a component; it has no fields to visit.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

GRIYA_COMPONENT(RectMask2D);

}  // namespace engine::ui
