#pragma once
// What every shop menu that lists catalogue items shares: the menu and its slot list, a
// toolbar whose selected button is painted apart, the currency marks, and the order items are
// listed in: cheapest first (money price, or diamond price + 999999 for any other currency),
// equal keys keeping catalogue order. Each shop fills its own slots and runs its own purchase.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/Color.h"
#include "engine/base/GameObject.h"
#include "engine/content/Asset.h"
#include "engine/content/Prefab.h"
#include "engine/ui/Button.h"
#include "state/items/InventoryItem.h"

class ShopListMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::content::Prefab NormalSlot;
    engine::Ref<engine::Transform> SlotList;
    std::vector<engine::Ref<engine::ui::Button>> ToolbarButtons;
    std::string NormalToolbarButtonImage, SelectedToolbarButtonImage;
    engine::Color NormalToolbarButtonContentColor = engine::Color::Gray();
    engine::Color SelectedToolbarButtonContentColor = engine::Color::White();
    std::string MoneyIcon, DiamondIcon;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("NormalSlot", NormalSlot);
        v("SlotList", SlotList);
        v("ToolbarButtons", ToolbarButtons);
        v("NormalToolbarButtonImage", NormalToolbarButtonImage);
        v("SelectedToolbarButtonImage", SelectedToolbarButtonImage);
        v("NormalToolbarButtonContentColor", NormalToolbarButtonContentColor);
        v("SelectedToolbarButtonContentColor", SelectedToolbarButtonContentColor);
        v("MoneyIcon", MoneyIcon);
        v("DiamondIcon", DiamondIcon);
    }

    // The items last listed, in slot order.
    std::vector<const InventoryItem*> Listed;

    // Paints `button` selected and every other toolbar button normal (its picture, and the
    // colour of its icon, child 0, and label, child 1).
    void SelectToolbarButton(engine::ui::Button* button);

    static int64_t SortKey(const InventoryItem& item);
    static std::vector<const InventoryItem*> Sorted(std::vector<const InventoryItem*> items);

    // The items of a catalogue list that resolve, in list order.
    template <class T>
    static std::vector<const InventoryItem*> Items(const std::vector<engine::content::Asset<T>>& list) {
        std::vector<const InventoryItem*> out;
        for (const auto& a : list)
            if (const T* item = a.get()) out.push_back(item);
        return out;
    }

protected:
    // Child `i` of `go`, or null (either way round).
    static engine::GameObject* Child(engine::GameObject* go, int i);
};
