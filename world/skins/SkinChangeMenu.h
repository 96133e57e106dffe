#pragma once
// The base of the menus that change a skin the player owns (the wardrobe, the vehicle skin
// menu): a slot per owned skin, a preview of the picked one and a use button that shows only
// while the picked skin is not the one in use. A kind says which skins are owned and which
// is in use, opens itself and applies the pick; the slots, the preview and the buttons'
// wiring live here.
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"
#include "world/skins/SkinSlotList.h"

template <class Skin>
class SkinChangeMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::Transform> SkinSlotContainer;
    // A button whose first child is an image; cloned once per owned skin.
    engine::Ref<engine::ui::Button> SkinSlotTemplate;
    // Children: 0 the name text, 1 the icon image, 2 the use button.
    engine::Ref<engine::Transform> SkinPreviewPanel;
    // The button that opens the menu, and its close button.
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

    const Skin* CurrentSelectedSkin = nullptr;

    void Start() override {
        const engine::Ref<SkinChangeMenu> self(this);
        if (OpenButton) OpenButton->onClick.AddListener([self] {
            if (self) self->Show();
        });
        if (CloseButton) CloseButton->onClick.AddListener([self] {
            if (self) self->Close();
        });
        SkinSlotList::Bind(SkinSlotTemplate.get(), SkinPreviewPanel.get(), [self] {
            if (self) self->UseCurrentSkin();
        });
    }
    void OnBackgroundClosed(Solvane::UI::Menu&) override { Close(); }

    virtual void Show() = 0;
    void Close() { HideMenu(Menu.get()); }
    // Applies CurrentSelectedSkin and lists again.
    virtual void UseCurrentSkin() = 0;

    // The skin in use in the preview, nothing picked, a slot per owned skin.
    void GenerateSkinSlot() {
        CurrentSelectedSkin = nullptr;
        static const std::vector<const Skin*> none;
        const std::vector<const Skin*>* owned = OwnedSkins();
        SkinSlotList::Generate(SkinSlotContainer.get(), SkinSlotTemplate.get(), SkinPreviewPanel.get(), WornSkin(),
                               owned ? *owned : none, [self = engine::Ref<SkinChangeMenu>(this)](const Skin& skin) {
                                   if (self) self->Select(skin);
                               });
    }

protected:
    // The skin in use, or null.
    virtual const Skin* WornSkin() const = 0;
    // The owned skins in slot order, or null when the owner is not known yet.
    virtual const std::vector<const Skin*>* OwnedSkins() const = 0;
    void HideUseButton() {
        if (auto* use = SkinSlotList::UseButton(SkinPreviewPanel.get())) use->SetActive(false);
    }

private:
    void Select(const Skin& skin) {
        CurrentSelectedSkin = &skin;
        SkinSlotList::Preview(SkinPreviewPanel.get(), &skin);
        if (auto* use = SkinSlotList::UseButton(SkinPreviewPanel.get())) use->SetActive(WornSkin() != &skin);
    }
};
