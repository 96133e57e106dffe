#pragma once
// A sign on a plot that is for sale: interacting asks the site manager to sell that plot
// (a confirmation popup with the price, then the purchase).
#include <string>

#include "engine/base/Component.h"
#include "state/interaction/IInteractable.h"

class KavlingManager;

class KavlingUnlockSign : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    engine::Ref<::KavlingManager> KavlingManager;
    std::string KavlingBlock = "B";

    template <class V>
    void Visit(V& v) {
        v("KavlingManager", KavlingManager);
        v("KavlingBlock", KavlingBlock);
    }

    std::string InteractLabel() const override { return "Buka Kavling"; }
    void Interact() override;
};
