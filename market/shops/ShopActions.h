#pragma once
// Buying one item in one of the market's two shops ("Decoration" or "SideIncome"): the
// wallet of the item's currency is tested first, and the price is taken and the shop's
// purchase counted ("Buy_Item_" + the shop) only when the storage took the item.
#include <string>

#include "state/actions/PlayerAction.h"

class InventoryItem;

struct BuyMarketShopItem : griya::state::Action<BuyMarketShopItem> {
    static constexpr const char* kName = "BuyMarketShopItem";
    std::string Shop = "Decoration";
    std::string Key;
    template <class V>
    void Visit(V& v) {
        v("Shop", Shop);
        v("Key", Key);
    }
    // Set by the shop that lists the item; else the storage's catalogue entry of Key.
    const InventoryItem* item = nullptr;

    griya::state::ActionQuery Query() const override;
    void Execute() override;
};
