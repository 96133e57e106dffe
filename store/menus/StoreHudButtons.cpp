/*
 * Wires the HUD buttons at start: a shop button opens the menu filed under its name, while the
 * store button looks up the MarketMenu instance on click.
 */
#include "store/menus/StoreHudButtons.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "state/menus/NamedMenus.h"
#include "store/menus/MarketMenu.h"

GRIYA_COMPONENT(StoreHudButtons);

void StoreHudButtons::Start() {
    for (const auto& s : Shops)
        if (auto* b = s.Button.get())
            b->onClick.AddListener(this, [name = s.Menu] { griya::state::ShowNamedMenu(name); });
    if (auto* b = StoreButton.get())
        b->onClick.AddListener(this, [] {
            if (auto* store = Instance::Find<MarketMenu>()) store->Show();
        });
}
