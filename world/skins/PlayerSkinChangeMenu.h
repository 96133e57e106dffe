#pragma once
// The wardrobe: a slot per owned player skin in the save record's order (re-read on every
// open), a preview of the picked one and a use button that shows only while the picked skin
// is not the worn one. Using it puts the skin on (which saves UserData) and lists again.
#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"

class PlayerSkinController;
struct PlayerSkin;

class PlayerSkinChangeMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::Transform> SkinSlotContainer;
    // A button whose first child is an image; cloned once per owned skin.
    engine::Ref<engine::ui::Button> SkinSlotTemplate;
    // Children: 0 the name text, 1 the icon image, 2 the use button.
    engine::Ref<engine::Transform> SkinPreviewPanel;
    // The button that opens the wardrobe, and its close button.
    engine::Ref<engine::ui::Button> OpenButton;
    engine::Ref<engine::ui::Button> CloseButton;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("SkinSlotContainer", SkinSlotContainer);
        v("SkinSlotTemplate", SkinSlotTemplate);
        v("SkinPreviewPanel", SkinPreviewPanel);
        v("OpenButton", OpenButton);
        v("CloseButton", CloseButton);
    }

    engine::Ref<PlayerSkinController> player;
    const PlayerSkin* CurrentSelectedSkin = nullptr;

    static PlayerSkinChangeMenu* Main();
    void Awake() override;
    void Start() override;
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;

    void Show();
    void Close();
    void GenerateSkinSlot();
    void UseCurrentSkin();

private:
    void Select(const PlayerSkin& skin);
};
