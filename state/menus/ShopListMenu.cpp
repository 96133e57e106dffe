/*
 * Holds the toolbar painting and price ordering that shop menus share. SelectToolbarButton reaches
 * a button's parts through Child, and Sorted orders a list by SortKey.
 */
#include "state/menus/ShopListMenu.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

engine::GameObject* ShopListMenu::Child(engine::GameObject* go, int i) {
    if (!go || i < 0 || i >= go->transform().childCount()) return nullptr;
    return &go->transform().GetChild(i)->gameObject();
}

void ShopListMenu::SelectToolbarButton(engine::ui::Button* button) {
    auto paint = [this](engine::ui::Button* b, bool selected) {
        if (!b) return;
        if (auto* img = b->gameObject().GetComponent<engine::ui::Image>())
            img->sprite = selected ? SelectedToolbarButtonImage : NormalToolbarButtonImage;
        const engine::Color c = selected ? SelectedToolbarButtonContentColor : NormalToolbarButtonContentColor;
        if (auto* icon = Child(&b->gameObject(), 0))
            if (auto* img = icon->GetComponent<engine::ui::Image>()) img->color = c;
        if (auto* label = Child(&b->gameObject(), 1))
            if (auto* t = label->GetComponent<engine::ui::Text>()) t->color = c;
    };
    // Painting all buttons normal first means the previous selection need not be remembered; a
    // null button leaves none selected.
    for (auto& b : ToolbarButtons) paint(b.get(), false);
    paint(button, true);
}

int64_t ShopListMenu::SortKey(const InventoryItem& item) {
    if (item.CurrencyUsage == ItemCurrencyUsage::Money) return item.MoneyPrice;
    // Widened before adding, so the sum is 64-bit. Diamond price 5 gives 1000004, listed after a
    // money price of 1000000 but before 2000000.
    return static_cast<int64_t>(item.DiamondPrice) + 999999;
}

std::vector<const InventoryItem*> ShopListMenu::Sorted(std::vector<const InventoryItem*> items) {
    // Stable, so equal keys keep their incoming order; the pointers must not be null, as SortKey
    // dereferences them.
    std::stable_sort(items.begin(), items.end(),
                     [](const InventoryItem* a, const InventoryItem* b) { return SortKey(*a) < SortKey(*b); });
    return items;
}
