#pragma once
// The emote panel. Opened in third-person view it shows the emote buttons (a special emote's
// button only while UserData.OwnedEmotes holds its key) and remembers the camera in use;
// opened in first person it shows only the notice. Closing it gives the third-person
// camera back only when it was opened in third person. An emote sets "EmoteIdx", fires
// "Emote" and closes the holding menu.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"

class OtherMenu;
class PlayerController;

class EmoteUI : public engine::Behaviour {
public:
    struct SpecialEmoteInfo {
        std::string EmoteKey;
        engine::Ref<engine::GameObject> EmoteBtn;
        template <class V>
        void Visit(V& v) {
            v("EmoteKey", EmoteKey);
            v("EmoteBtn", EmoteBtn);
        }
    };

    engine::Ref<engine::Animator> ThirdPersonAnim;
    engine::Ref<PlayerController> Player;
    engine::Ref<engine::GameObject> ActiveUI;
    engine::Ref<engine::GameObject> InactiveUI;
    engine::Ref<OtherMenu> Menu;
    std::vector<SpecialEmoteInfo> SpecialEmotes;
    // Button i plays emote i; camera button i picks third-person camera i.
    std::vector<engine::Ref<engine::ui::Button>> EmoteButtons;
    std::vector<engine::Ref<engine::ui::Button>> CameraButtons;

    template <class V>
    void Visit(V& v) {
        v("ThirdPersonAnim", ThirdPersonAnim);
        v("Player", Player);
        v("ActiveUI", ActiveUI);
        v("InactiveUI", InactiveUI);
        v("Menu", Menu);
        v("SpecialEmotes", SpecialEmotes);
        v("EmoteButtons", EmoteButtons);
        v("CameraButtons", CameraButtons);
    }

    int lastCameraPerspective = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetEmote(int idx);
    void SetCameraPerspective(int cameraIdx);

private:
    bool openedInThirdPerson_ = false;
};
