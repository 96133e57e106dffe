#pragma once
// The kost's rating board in front of the site: always offered, and opens the rating menu
// (with nothing to do when it closes). Its star row (StarCounter3D) shows the same rating.
#include <string>

#include "engine/base/Component.h"
#include "state/interaction/IInteractable.h"

class KosRatingMenu;

class KosRatingInteractable : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    std::string interactableName = "Papan Nama Kos";
    engine::Ref<KosRatingMenu> ratingMenu;

    template <class V>
    void Visit(V& v) {
        v("interactableName", interactableName);
        v("ratingMenu", ratingMenu);
    }

    std::string InteractLabel() const override { return interactableName; }
    void Interact() override;
};
