/*
 * Decides whether a market shop may sell an item and carries out the sale. Query and Execute both
 * resolve the item through ItemOf and its price through PriceOf, so the price tested is worked out
 * the same way as the price taken.
 */
#include "market/shops/ShopActions.h"

#include "market/ui/MarketPopups.h"
#include "state/actions/Actions.h"
#include "state/currency/Diamond.h"
#include "state/items/InventoryItem.h"
#include "state/items/ItemReference.h"
#include "state/storage/Inventory.h"

using griya::state::ActionQuery;
using griya::state::Refusal;

namespace {
const InventoryItem* ItemOf(const InventoryItem* given, const std::string& key) {
    if (given) return given;
    const Inventory* storage = Inventory::Main();
    // The storage's own catalogue wins; the shared one serves when there is no storage or it has
    // no Reference.
    const ItemReference& catalogue = storage && storage->Reference ? *storage->Reference : ItemReference::Shared();
    return catalogue.Find(key);
}
bool KnownShop(const std::string& shop) { return shop == "Decoration" || shop == "SideIncome"; }
griya::state::Price PriceOf(const InventoryItem& it) {
    if (it.CurrencyUsage == ItemCurrencyUsage::Money) return {ItemCurrencyUsage::Money, it.MoneyPrice};
    return {ItemCurrencyUsage::Diamond, it.DiamondPrice};
}
}  // namespace

ActionQuery BuyMarketShopItem::Query() const {
    if (!KnownShop(Shop)) return ActionQuery::Refuse(Refusal::Unavailable, "no shop \"" + Shop + "\"");
    const InventoryItem* it = ItemOf(item, Key);
    if (!it) return ActionQuery::Refuse(Refusal::Unavailable, "no item \"" + Key + "\"");
    // This must come before PriceOf, which would read such an item as priced in diamonds.
    if (it->CurrencyUsage == ItemCurrencyUsage::InAppPurchase)
        return ActionQuery::Refuse(Refusal::InAppPurchaseFailed,
                                   std::string("the shop sells it for money or diamonds"));
    const griya::state::Price price = PriceOf(*it);
    if (price.currency == ItemCurrencyUsage::Money)
        return griya::state::CanPayMoney(
            price.amount, griya::market::TopUpPopup("Gagal", "Gagal membeli " + it->Name + ". Uangmu tidak cukup!"));
    if (auto q = griya::state::CanPay(price); !q) {
        // With a price of 50 and a balance of 30, the popup says 20 diamonds are missing.
        const int64_t missing = price.amount - Diamond::Main().Balance();
        return ActionQuery::Refuse(
            Refusal::NotEnoughDiamond,
            griya::market::TopUpPopup(
                "Gagal", "Gagal membeli " + it->Name + ". Berlianmu kurang " + std::to_string(missing) + "!",
                IStoreMenu::kDiamondPanel));
    }
    return ActionQuery::Allowed();
}

void BuyMarketShopItem::Execute() {
    // Relies on Query having found the item, since the result is dereferenced untested.
    const InventoryItem& it = *ItemOf(item, Key);
    // Price and event name are captured by value, so the callback needs neither this action nor
    // the item.
    Inventory::Add(it, 1, [price = PriceOf(it), event = "Buy_Item_" + Shop] {
        griya::state::Pay(price);
        griya::market::CountEvent(event);
    });
}

GRIYA_ACTION(BuyMarketShopItem);
