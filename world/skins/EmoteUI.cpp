/*
 * Wires the emote and camera buttons once in Awake, then on each enable picks the panel's face by
 * whether the third-person animator's object is active. That choice is kept in
 * openedInThirdPerson_, which OnDisable reads to decide whether the saved camera index has to be
 * restored.
 */
#include "world/skins/EmoteUI.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "state/data/UserData.h"
#include "state/menus/OtherMenu.h"
#include "world/player/PlayerController.h"
#include "world/player/ThirdPersonController.h"

GRIYA_COMPONENT(EmoteUI);

void EmoteUI::Awake() {
    const engine::Ref<EmoteUI> self(this);
    // An empty entry is skipped but keeps its index: with entry 1 unset, the button at entry 2
    // still plays emote 2.
    for (size_t i = 0; i < EmoteButtons.size(); ++i)
        if (EmoteButtons[i]) EmoteButtons[i]->onClick.AddListener([self, i] {
            if (self) self->SetEmote(static_cast<int>(i));
        });
    for (size_t i = 0; i < CameraButtons.size(); ++i)
        if (CameraButtons[i]) CameraButtons[i]->onClick.AddListener([self, i] {
            if (self) self->SetCameraPerspective(static_cast<int>(i));
        });
}

void EmoteUI::OnEnable() {
    if (!Player) Player = PlayerController::Main();
    const bool thirdPerson = ThirdPersonAnim && ThirdPersonAnim->gameObject().activeInHierarchy();
    openedInThirdPerson_ = thirdPerson;
    if (!thirdPerson) {
        if (ActiveUI) ActiveUI->SetActive(false);
        if (InactiveUI) InactiveUI->SetActive(true);
        return;
    }
    // SetCameraPerspective does not touch this value, so closing returns to the camera used on
    // opening, whatever was tried in between.
    if (Player) lastCameraPerspective = Player->CamIdx;
    auto* user = Instance::Find<Solvane::Data::UserData>();
    for (auto& e : SpecialEmotes) {
        if (!e.EmoteBtn) continue;
        // Without user data no special emote counts as owned, so their buttons are hidden.
        const bool owned =
            user && std::find(user->OwnedEmotes.begin(), user->OwnedEmotes.end(), e.EmoteKey) != user->OwnedEmotes.end();
        e.EmoteBtn->SetActive(owned);
    }
    if (ActiveUI) ActiveUI->SetActive(true);
    if (InactiveUI) InactiveUI->SetActive(false);
}

void EmoteUI::OnDisable() {
    // Opened in first person, the view was never switched: leave the cameras alone.
    if (!openedInThirdPerson_) return;
    openedInThirdPerson_ = false;
    if (Player && Player->TPController) Player->TPController->ToggleCamera(lastCameraPerspective);
}

void EmoteUI::SetEmote(int idx) {
    if (ThirdPersonAnim) {
        ThirdPersonAnim->SetInteger("EmoteIdx", idx);
        ThirdPersonAnim->SetTrigger("Emote");
    }
    if (Menu) Menu->Close();
}

void EmoteUI::SetCameraPerspective(int cameraIdx) {
    if (Player && Player->TPController) Player->TPController->ToggleCamera(cameraIdx);
}
