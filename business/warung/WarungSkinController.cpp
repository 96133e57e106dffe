/*
 * Puts a skin's model on a food stall and keeps its open sign in step with the stall's state.
 * ChangeSkin builds the model, finds the sign, hands it to the Warung on the same object and then
 * raises OnSkinChanged, so listeners already see the new skin and sign.
 */
#include "business/warung/WarungSkinController.h"

#include "business/warung/Warung.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "state/items/SkinModel.h"

GRIYA_COMPONENT(WarungSignManager);
GRIYA_COMPONENT(WarungSkinController);

void WarungSkinController::ShowOpenState(bool open) {
    if (!OpenSign) return;
    if (OpenSign->childCount() > 2) OpenSign->GetChild(2)->gameObject().SetActive(open);
    if (OpenSign->childCount() > 3) OpenSign->GetChild(3)->gameObject().SetActive(!open);
}

void WarungSkinController::ChangeSkin(const WarungSkin* skin) {
    if (!skin) return;
    Skin = skin;
    engine::Transform* parent = SkinParent ? SkinParent.get() : &transform();
    // Cleared first, so the old model's sign is not kept when no new model is built.
    OpenSign.reset();
    if (engine::GameObject* model = griya::state::ShowSkinModel(skin->Visual, *parent, true)) {
        auto* signs = model->GetComponent<WarungSignManager>();
        if (signs && signs->Sign) OpenSign = signs->Sign;
        else if (model->transform().childCount() > 0) OpenSign = model->transform().GetChild(0);
        ShowOpenState(Data && Data->Opened);
    }
    // The stall's open toggle shows itself on the applied sign.
    if (auto* stall = gameObject().GetComponent<Warung>()) stall->OpenSign = OpenSign;
    OnSkinChanged.Invoke();
}
