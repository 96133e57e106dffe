#pragma once
// One piece of rubbish a brand left in a kiosk. The player cleans it through the interact
// button ("Bersihkan"); cleaning tells the kiosk and destroys the piece.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "state/interaction/IInteractable.h"

class KiosTrash : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    static constexpr const char* kDefaultKey = "Trash_Type_1";
    std::string Key = kDefaultKey;
    engine::Ref<engine::GameObject> CleanFX;
    engine::Event<KiosTrash*> OnCleanedUp;

    template <class V>
    void Visit(V& v) {
        v("Key", Key);
        v("CleanFX", CleanFX);
    }

    std::string InteractLabel() const override { return "Bersihkan"; }
    void Interact() override;
};

// The point of a brand model where the cashier stands and shoppers pay.
class KiosModel : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> CashierPosition;
    template <class V>
    void Visit(V& v) {
        v("CashierPosition", CashierPosition);
    }
};
