#pragma once
// Shows the counter's skin: the skin's model is built under the skin parent, and its first
// child named like "collider" becomes the booth's solid shape. Changing the skin writes its
// key into the counter record and raises OnSkinChanged (the site saves on it); showing the
// current skin when the controller is made leaves the record alone.
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/content/Asset.h"
#include "site/data/LoketData.h"
#include "state/items/VisualItem.h"

namespace engine {
class Transform;
}

class LoketSkinController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> SkinParent;
    engine::content::Asset<LoketSkin> Skin;

    template <class V>
    void Visit(V& v) {
        v("SkinParent", SkinParent);
        v("Skin", Skin);
    }

    engine::Event<> OnSkinChanged;
    LoketData* Data = nullptr;

    void Start() override;
    void ChangeSkin(const LoketSkin* skin);

private:
    void BuildVisual(const LoketSkin* skin);
};
