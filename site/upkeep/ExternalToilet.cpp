/*
 * Dresses a toilet in a skin by matching its renderers to named parts of the skin's two models,
 * one for the toilet and one for the stairs. ChangeSkin picks the models and part names for the
 * left or right variant, GetMesh finds each part under the model's root, and listeners hear of the
 * change last. Awake goes through the same path for the scene's look, while Interact only opens
 * the menu.
 */
#include "site/upkeep/ExternalToilet.h"

#include <algorithm>
#include <cctype>

#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "site/upkeep/ExternalToiletMenu.h"
#include "site/upkeep/SkinParts.h"

GRIYA_COMPONENT(ExternalToilet);

namespace {

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

void ExternalToilet::Awake() {
    // The scene's own look, unless the site already applied the saved skin (the site may
    // bind before or after this toilet wakes).
    if (!Skin && SceneSkin) ChangeSkin(SceneSkin.get());
}

void ExternalToilet::Interact() {
    if (ExternalToiletMenu* menu = ExternalToiletMenu::Main()) menu->Show(this);
}

engine::MeshRenderer* ExternalToilet::GetMesh(engine::GameObject* root, const std::string& subName) {
    if (!root) return nullptr;
    const std::string wanted = Lower(subName);
    engine::Transform& t = root->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        engine::GameObject& child = t.GetChild(i)->gameObject();
        // Only subName is lowered here, so the match relies on PartNameAfterFirstSegment giving
        // lower case. The search stops at the first matching name, whether or not that child has a
        // renderer.
        if (griya::site::PartNameAfterFirstSegment(child.name) == wanted)
            return child.GetComponent<engine::MeshRenderer>();
    }
    return nullptr;
}

void ExternalToilet::ChangeSkin(const ExternalToiletSkin* skin) {
    if (!skin) return;
    // A plain pointer is kept, so the skin must outlive its use here. It is set before
    // OnSkinChanged, so listeners already read the new one.
    Skin = skin;
    const bool left = IsLeftToilet;
    const auto& toiletModel = left ? skin->Toilet1Visual : skin->Toilet2Visual;
    const auto& stairModel = left ? skin->Tangga1Visual : skin->Tangga2Visual;
    struct Row {
        engine::MeshRenderer* target;
        bool fromToilet;
        const char* leftName;
        const char* rightName;
    };
    // fromToilet selects the model and the variant selects the name: on a left toilet
    // FrontDoor_LOD0_2 reads Pintu_Toilet_Tangga_LOD0 from Tangga1Visual, on a right one
    // Pintu_Toilet_Tangga2_LOD0 from Tangga2Visual.
    const Row rows[] = {
        {FrontDoor_LOD0_1.get(), true, "Pintu_Toilet_LOD0", "Pintu_Toilet2_LOD0"},
        {FrontDoor_LOD1_1.get(), true, "Pintu_Toilet_LOD1", "Pintu_Toilet2_LOD1"},
        {FrontDoor_LOD0_2.get(), false, "Pintu_Toilet_Tangga_LOD0", "Pintu_Toilet_Tangga2_LOD0"},
        {FrontDoor_LOD1_2.get(), false, "Pintu_Toilet_Tangga_LOD1", "Pintu_Toilet_Tangga2_LOD1"},
        {Stair_LOD0.get(), false, "Tangga1_LOD0", "Tangga2_LOD0"},
        {Stair_LOD1.get(), false, "Tangga1_LOD1", "Tangga2_LOD1"},
        {Toilet_LOD0.get(), true, "Toilet_LOD0", "Toilet2_LOD0"},
        {Toilet_LOD1.get(), true, "Toilet_LOD1", "Toilet2_LOD1"},
    };
    // The calls are nested because the rows need both roots at once. The lambdas capture locals by
    // reference, so they must finish before ChangeSkin returns.
    griya::site::WithModel(gameObject(), toiletModel, [&](engine::GameObject* toiletRoot) {
        griya::site::WithModel(gameObject(), stairModel, [&](engine::GameObject* stairRoot) {
            for (const Row& r : rows)
                griya::site::MatchRenderer(r.target,
                                           GetMesh(r.fromToilet ? toiletRoot : stairRoot, left ? r.leftName : r.rightName));
        });
    });
    OnSkinChanged.Invoke();
}
