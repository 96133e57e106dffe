/*
 * Hands Seconds to the engine's delayed destroy once, at start.
 */
#include "world/fx/DestroyAfter.h"

#include "engine/base/Frame.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(DestroyAfter);

void DestroyAfter::Start() { engine::Destroy(&gameObject(), Seconds); }
