/*
 * Wires the buttons of each promotion, waits in a coroutine, then draws one entry of Pomotions and
 * opens its panel. Bundles found in the user's PurchasedBundles are left out of the draw while
 * others remain. Buying hands over to the bundle itself, with a callback that either reports a
 * technical failure or asks whether to buy in spite of items already owned.
 */
#include "store/menus/MarketPromotionMenu.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "store/menus/MarketMenu.h"

GRIYA_COMPONENT(MarketPromotionMenu);

using Solvane::UI::MenuManager;
using Solvane::UI::PopupMenuType;

void MarketPromotionMenu::Awake() { Instance::Set(this); }

void MarketPromotionMenu::Start() {
    for (auto& p : Pomotions) {
        if (auto* b = p.BuyButton.get()) {
            auto bundle = p.Bundle;
            // The listener holds its own copy of the bundle handle, so it does not refer to the
            // loop's entry. A handle that yields no bundle makes the click do nothing.
            b->onClick.AddListener(this, [this, bundle] {
                if (const ItemBundle* it = bundle.get()) Purchase(*it);
            });
        }
        if (auto* b = p.CloseButton.get()) b->onClick.AddListener(this, [this] { Close(); });
    }
    StartCoroutine(StartSteps());
}

engine::Routine MarketPromotionMenu::StartSteps() {
    co_yield engine::WaitForSeconds{StartDelay};
    auto* other = Instance::Find<Solvane::Data::OtherData>();
    // A new game: the welcome panel takes the flag when the opening cutscene ends.
    if (other && other->FirstOpen) co_return;
    if ((*OfferAtStart)()) Show();
}

void MarketPromotionMenu::Show() {
    if (Pomotions.empty()) return;
    for (auto& p : Pomotions)
        if (auto* m = p.Menu.get()) m->SetActive(false);
    auto* user = Instance::Find<Solvane::Data::UserData>();
    // Matches by IAPKey. Without user data, or for an entry without a bundle, the answer is false,
    // so the entry stays in the draw.
    auto bought = [user](const BundlePromotionInfo& p) {
        const ItemBundle* b = p.Bundle.get();
        if (!user || !b) return false;
        for (const auto& e : user->PurchasedBundles)
            if (e.bundleKey == b->IAPKey) return true;
        return false;
    };
    std::vector<size_t> candidates;
    for (size_t i = 0; i < Pomotions.size(); ++i)
        if (!bought(Pomotions[i])) candidates.push_back(i);
    // With everything bought the whole list is drawn from. As Pomotions is not empty here,
    // draws.front() below has an element.
    if (candidates.empty())
        for (size_t i = 0; i < Pomotions.size(); ++i) candidates.push_back(i);
    std::vector<std::pair<float, size_t>> draws;
    for (size_t i : candidates) draws.push_back({engine::Random::Value(), i});
    // The smallest number wins: entries 0, 2 and 3 drawing 0.7, 0.2 and 0.9 put 2 into Shown.
    // Equal numbers keep list order.
    std::stable_sort(draws.begin(), draws.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Shown = static_cast<int>(draws.front().second);
    ShowMenu(Pomotions[static_cast<size_t>(Shown)].Menu.get());
}

void MarketPromotionMenu::Close() {
    for (auto& p : Pomotions)
        if (auto* m = p.Menu.get()) m->SetActive(false);
    HideMenu();
}

void MarketPromotionMenu::Purchase(const ItemBundle& bundle) {
    // The callbacks keep this bare pointer, so the bundle must stay loaded until the question has
    // been answered.
    const ItemBundle* b = &bundle;
    bundle.Purchase(bundle.CurrencyUsage, nullptr, [b](GameProduct::PurchaseError e) {
        if (e != GameProduct::PurchaseError::SomeItemUnpurchasable) {
            MenuManager::Popup(PopupMenuType::Text, "Pembelian Gagal",
                               "Gagal Membeli " + b->Name + ", Terjadi Kesalahan Teknis.");
            return;
        }
        Solvane::UI::PopupDef ask;
        ask.type = PopupMenuType::TextButton;
        ask.title = "Konfirmasi";
        ask.text =
            "Beberapa Item Dalam " + b->Name + " Sudah Anda Miliki (" + b->UnpurchasableItems() + "), Tetap Beli?";
        ask.confirmText = "Beli";
        ask.cancelText = "Batal";
        ask.onCancel = [] {};
        ask.onConfirm = [b] {
            const std::string key = b->IAPKey;
            b->ForcePurchase(
                b->CurrencyUsage, [key] { CountBundlePurchase(key); }, nullptr);
        };
        MenuManager::Popup(ask);
    });
    Close();
    if (auto* store = Instance::Find<MarketMenu>()) store->Show();
}
