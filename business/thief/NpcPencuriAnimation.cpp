#include "business/thief/NpcPencuriAnimation.h"

// The animator is named by a field, so registering the component needs its full type.
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(NpcPencuriAnimation);

