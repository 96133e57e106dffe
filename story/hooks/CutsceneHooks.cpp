/*
 * Registers both cutscene hooks as components and raises the area's action for a collider whose
 * object is tagged "Player"; a null collider is passed over.
 */
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "story/hooks/CutsceneInteractObject.h"
#include "story/hooks/CutsceneTriggerArea.h"

namespace Solvane::Gameplay::Cutscenes {

GRIYA_COMPONENT(CutsceneInteractObject);
GRIYA_COMPONENT(CutsceneTriggerArea);

void CutsceneTriggerArea::OnTriggerEnter(engine::Collider* other) {
    if (other && other->gameObject().CompareTag("Player")) OnTriggerAction.Invoke();
}

}  // namespace Solvane::Gameplay::Cutscenes
