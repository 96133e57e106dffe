#pragma once
// A shared outdoor toilet block next to the rooms. Its look is a skin item: a skin change
// copies the mesh and materials of eight named parts of the skin's models onto the toilet's
// own renderers (the left variant reads the models numbered 1, the right one those numbered
// 2) and raises OnSkinChanged, on which the site keeps the skin key and saves.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/content/Asset.h"
#include "engine/render/MeshRenderer.h"
#include "state/interaction/IInteractable.h"
#include "state/items/VisualItem.h"

class ExternalToiletMenu;

class ExternalToilet : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    bool IsLeftToilet = true;
    engine::Ref<engine::MeshRenderer> FrontDoor_LOD0_1, FrontDoor_LOD1_1;
    engine::Ref<engine::MeshRenderer> FrontDoor_LOD0_2, FrontDoor_LOD1_2;
    engine::Ref<engine::MeshRenderer> Stair_LOD0, Stair_LOD1;
    engine::Ref<engine::MeshRenderer> Toilet_LOD0, Toilet_LOD1;
    engine::content::Asset<ExternalToiletSkin> SceneSkin;

    template <class V>
    void Visit(V& v) {
        v("IsLeftToilet", IsLeftToilet);
        v("FrontDoor_LOD0_1", FrontDoor_LOD0_1);
        v("FrontDoor_LOD1_1", FrontDoor_LOD1_1);
        v("FrontDoor_LOD0_2", FrontDoor_LOD0_2);
        v("FrontDoor_LOD1_2", FrontDoor_LOD1_2);
        v("Stair_LOD0", Stair_LOD0);
        v("Stair_LOD1", Stair_LOD1);
        v("Toilet_LOD0", Toilet_LOD0);
        v("Toilet_LOD1", Toilet_LOD1);
        v("Skin", SceneSkin);
    }

    // The skin shown; null until one is applied.
    const ExternalToiletSkin* Skin = nullptr;
    engine::Event<> OnSkinChanged;

    void Awake() override;
    std::string InteractLabel() const override { return "Toilet"; }
    void Interact() override;

    // Applies a skin (null: nothing changes).
    void ChangeSkin(const ExternalToiletSkin* skin);
    // The renderer of the first direct child of `root` whose part name is subName (either
    // case); null when none matches.
    static engine::MeshRenderer* GetMesh(engine::GameObject* root, const std::string& subName);
};
