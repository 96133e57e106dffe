#include "engine/render/MeshRenderer.h"

#include "engine/content/ComponentRegistry.h"

namespace engine {
GRIYA_COMPONENT(MeshRenderer);
}  // namespace engine
