/*
 * Finds the sun by searching the current runtime's lights, and gives null when no runtime is
 * current.
 */
#include "engine/render/Light.h"

#include "engine/content/ComponentRegistry.h"

#include "engine/base/Frame.h"

namespace engine {

Light* Light::Sun() {
    if (!Runtime::HasCurrent()) return nullptr;
    return Runtime::Current().FirstObjectOfType<Light>(
        [](Light* l) { return l->enabled() && l->type == LightType::Directional; });
}

GRIYA_COMPONENT(Light);

}  // namespace engine
