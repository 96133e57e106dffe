/*
 * Applies sprint and cursor requests to the input state that the header's other setters fill
 * directly.
 */
#include "world/player/MoviraInputs.h"

#include "core/ui/MenuManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"

GRIYA_COMPONENT(MoviraInputs);

void MoviraInputs::Start() {
    auto* mm = Solvane::UI::MenuManager::Main();
    // With no menu manager the flag ends up false, so sprint follows the passed state.
    sprintToggle = mm && mm->ShowMobileControl;
}

void MoviraInputs::SprintInput(bool newSprintState) {
    if (!sprintToggle) {
        sprint = newSprintState;
        return;
    }
    sprint = !sprint;
    if (SprintBtn) SprintBtn->sprite = sprint ? SprintOnBG : SprintOffBG;
}

void MoviraInputs::SetCursorState(bool newState) {
    auto& input = engine::Input::Current();
    input.SetCursorLocked(newState);
    input.SetCursorVisible(!newState);
}
