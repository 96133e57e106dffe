#pragma once
// An item lying in the world: interacting adds `Count` units of `Item` to the storage and
// the pickable goes. A quest item (QuestItem) gives nothing once the storage holds its
// `MaxItem`; such a pickable also removes itself at start when the allowance is used up.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/content/Asset.h"
#include "state/interaction/IInteractable.h"
#include "state/items/InventoryItem.h"

class QuestItem;

class PickableObject : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    std::string Name;
    engine::content::Asset<InventoryItem> Item;
    int Count = 1;
    engine::Event<> OnPicked;

    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("Item", Item);
        v("Count", Count);
    }

    void Start() override;

    std::string InteractLabel() const override { return Name; }
    Wiskara::Interaction::InteractType InteractType() const override {
        return Wiskara::Interaction::InteractType::Pickup;
    }
    void Interact() override;

    // The item as a quest item, or null for any other kind.
    const QuestItem* Quest() const;
    // Whether the storage already holds the quest item's allowance (false for other items).
    bool OverAllowance() const;

private:
    bool picked_ = false;
};
