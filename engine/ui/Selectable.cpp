/*
 * The cheap checks on the widget itself come first; CanvasGroup is asked only when both pass.
 */
#include "engine/ui/Selectable.h"

#include "engine/base/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectOn(gameObject()).interactable;
}

}  // namespace engine::ui
