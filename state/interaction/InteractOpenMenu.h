#pragma once
// An interactable that shows a popup with a title and a message (an icon popup when Icon is
// set). Its offer stays in place.
#include <string>

#include "engine/base/Component.h"
#include "state/interaction/IInteractable.h"

namespace Wiskara::Interaction {

class InteractOpenMenu : public engine::Behaviour, public IInteractable {
public:
    std::string Lable = "Buka";
    ::Wiskara::Interaction::InteractType Type = ::Wiskara::Interaction::InteractType::InteractObject;
    std::string Title;
    std::string Message;
    std::string Icon;  // sprite key

    template <class V>
    void Visit(V& v) {
        v("Lable", Lable);
        v("Type", Type);
        v("Title", Title);
        v("Message", Message);
        v("Icon", Icon);
    }

    std::string InteractLabel() const override { return Lable; }
    ::Wiskara::Interaction::InteractType InteractType() const override { return Type; }
    void Interact() override;
};

}  // namespace Wiskara::Interaction
