#pragma once
// Everything one popup takes, with its defaults, so a caller names only what differs:
//
//   Solvane::UI::PopupDef d;
//   d.type = PopupMenuType::TextButton;
//   d.title = "Gagal";
//   d.text = "Gagal terhubung ke google play games";
//   d.onConfirm = retry;
//   MenuManager::Popup(d);
//
// The positional MenuManager::Popup forms fill one of these and forward to it.
#include <functional>
#include <string>

#include "core/ui/PopupMenuType.h"

namespace engine::content {
class Prefab;
}

namespace Solvane::UI {

struct PopupDef {
    PopupMenuType type = PopupMenuType::Text;
    // When set, the popup is made from this template instead of the one of `type`.
    const engine::content::Prefab* popupTemplate = nullptr;
    std::string title;
    std::string text;
    std::string icon;  // a sprite key; empty for none
    std::string confirmText = "OK";
    std::string cancelText = "Cancel";
    std::function<void()> onConfirm;
    std::function<void()> onCancel;
    std::function<void()> onClosed;  // when the popup goes, whichever way
    bool confirmCloses = true;
    bool cancelCloses = true;
    bool showCloseButton = true;
};

}  // namespace Solvane::UI
