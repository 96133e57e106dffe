/*
 * Builds the counter's skin model at start and again whenever the skin changes.
 */
#include "tenants/counter/LoketSkinController.h"

#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "state/items/SkinModel.h"

GRIYA_COMPONENT(LoketSkinController);

void LoketSkinController::Start() { BuildVisual(Skin.get()); }

void LoketSkinController::ChangeSkin(const LoketSkin* skin) {
    if (!skin) return;
    if (Data) Data->SkinKey = skin->Key;
    // The asset follows the record's key, so readers of Skin see the new one.
    Skin.SetKey(skin->Key);
    BuildVisual(skin);
    OnSkinChanged.Invoke();
}

void LoketSkinController::BuildVisual(const LoketSkin* skin) {
    // Without a skin parent, the model goes under the controller's own transform.
    engine::Transform* parent = SkinParent ? SkinParent.get() : &transform();
    griya::state::ShowSkinModel(skin ? skin->Visual : engine::content::Prefab{}, *parent, false);
}
