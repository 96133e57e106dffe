#include "engine/render/Light.h"

#include "engine/content/ComponentRegistry.h"

#include "engine/base/Frame.h"

namespace engine {

Light* Light::Sun() {
    if (!Runtime::HasCurrent()) return nullptr;
    for (Light* l : Runtime::Current().FindObjectsOfType<Light>())
        if (l->enabled() && l->type == LightType::Directional) return l;
    return nullptr;
}

GRIYA_COMPONENT(Light);

}  // namespace engine
