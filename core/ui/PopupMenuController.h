#pragma once
// The popup templates and where popups are made; MenuManager::Init binds Instantiate.
#include <functional>

#include "core/ui/PopupMenuType.h"
#include "engine/base/Transform.h"
#include "engine/content/Prefab.h"

class PopupMenu;

namespace Solvane::UI {

class PopupMenuController {
public:
    engine::content::Prefab Popup_TextOnly;
    engine::content::Prefab Popup_TextOnly_Button;
    engine::content::Prefab Popup_Icon;
    engine::content::Prefab Popup_Icon_Button;
    engine::Ref<engine::Transform> PopupParent;
    // Makes a copy of a template under a parent; null when it cannot.
    std::function<PopupMenu*(const engine::content::Prefab& popupTemplate, engine::Transform* parent)> Instantiate;

    template <class V>
    void Visit(V& v) {
        v("Popup_TextOnly", Popup_TextOnly);
        v("Popup_TextOnly_Button", Popup_TextOnly_Button);
        v("Popup_Icon", Popup_Icon);
        v("Popup_Icon_Button", Popup_Icon_Button);
        v("PopupParent", PopupParent);
    }

    // The template of a kind; null for a kind outside the four.
    const engine::content::Prefab* TemplateOf(PopupMenuType type) const {
        switch (type) {
            case PopupMenuType::Text: return &Popup_TextOnly;
            case PopupMenuType::TextButton: return &Popup_TextOnly_Button;
            case PopupMenuType::Icon: return &Popup_Icon;
            case PopupMenuType::IconButton: return &Popup_Icon_Button;
        }
        return nullptr;
    }
};

}  // namespace Solvane::UI
