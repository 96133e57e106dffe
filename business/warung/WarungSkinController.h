#pragma once
// Shows a food stall's skin: the skin's model is built under SkinParent; its open sign (the
// one its WarungSignManager names, else its first child) shows child 2 while the stall is
// open and child 3 while closed, and becomes the stall's own sign; its first direct child
// named like "collider" becomes the stall's solid shape (a still body). Nothing is shown on
// creation: the site link applies the saved skin when it binds the stall, and writes the key
// of a changed skin into the record when OnSkinChanged is raised.
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "site/data/WarungData.h"
#include "state/items/VisualItem.h"

namespace engine {
class Transform;
}

// Names the open sign of a skin's model.
class WarungSignManager : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Sign;

    template <class V>
    void Visit(V& v) {
        v("Sign", Sign);
    }
};

class WarungSkinController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> SkinParent;

    template <class V>
    void Visit(V& v) {
        v("SkinParent", SkinParent);
    }

    const WarungSkin* Skin = nullptr;
    WarungData* Data = nullptr;
    engine::Event<> OnSkinChanged;
    engine::Ref<engine::Transform> OpenSign;

    void ChangeSkin(const WarungSkin* skin);
    // Shows the open state on the applied sign.
    void ShowOpenState(bool open);
};
