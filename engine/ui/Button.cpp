/*
 * Registers Button as a component; its behaviour sits in the header.
 */
#include "engine/ui/Button.h"

#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

GRIYA_COMPONENT(Button);

}  // namespace engine::ui
