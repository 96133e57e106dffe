#pragma once
// The wardrobe: a slot per owned player skin in the save record's order (re-read on every
// open), a preview of the picked one and a use button that shows only while the picked skin
// is not the worn one. Using it puts the skin on (which saves UserData) and lists again.
#include "world/skins/PlayerSkin.h"
#include "world/skins/SkinChangeMenu.h"

class PlayerSkinController;

class PlayerSkinChangeMenu : public SkinChangeMenu<PlayerSkin> {
public:
    template <class V>
    void Visit(V& v) {
        SkinChangeMenu::Visit(v);
    }

    engine::Ref<PlayerSkinController> player;

    static PlayerSkinChangeMenu* Main();
    void Awake() override;

    void Show() override;
    void UseCurrentSkin() override;

protected:
    const PlayerSkin* WornSkin() const override;
    const std::vector<const PlayerSkin*>* OwnedSkins() const override;
};
