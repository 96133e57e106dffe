#pragma once
// The kost's name board: shows the saved name and opens the rename menu, which writes the new
// name on the board when it closes.
#include <string>

#include "engine/base/Component.h"
#include "engine/ui/Text.h"
#include "state/interaction/IInteractable.h"

class KosNameMenu;

class KosNameInteractable : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    std::string interactableName = "Papan Nama Kos";
    engine::Ref<KosNameMenu> kosNameMenu;
    engine::Ref<engine::ui::Text> textKosName;

    template <class V>
    void Visit(V& v) {
        v("interactableName", interactableName);
        v("kosNameMenu", kosNameMenu);
        v("textKosName", textKosName);
    }

    std::string InteractLabel() const override { return interactableName; }
    void Interact() override;
    void Start() override;
    // Writes the saved name on the board.
    void SetKosName();
};
