/*
 * Builds the top-up popup as plain data; nothing opens until its confirm callback calls
 * OpenStorePanel, which does nothing without a store.
 */
#include "state/menus/TopUpPopup.h"

#include "core/core/Instance.h"

namespace griya::state {

void OpenStorePanel(int storePanel) {
    if (IStoreMenu* store = Instance::Find<IStoreMenu>()) store->Show(storePanel);
}

Solvane::UI::PopupDef TopUpPopup(std::string title, std::string text, int storePanel) {
    Solvane::UI::PopupDef d;
    d.type = Solvane::UI::PopupMenuType::TextButton;
    d.title = std::move(title);
    d.text = std::move(text);
    d.confirmText = "Topup Yuk";
    d.cancelText = "Batal";
    // The panel number is captured by value because the callback outlives this call.
    d.onConfirm = [storePanel] { OpenStorePanel(storePanel); };
    d.onCancel = [] {};
    return d;
}

}  // namespace griya::state
