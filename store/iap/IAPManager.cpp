/*
 * Connects the app store's reports to the game's products and to the callers waiting for a
 * purchase. Start configures the store from the catalogue and installs the confirmation dialog;
 * HandlePurchase then queues a pending entry and asks the store to buy. The store answers through
 * ProcessPurchase or OnPurchaseFailed, which take the oldest pending entry of that product off the
 * queue and run its callback. Price and receipt queries ask the store afresh on each call, so no
 * copy of its state is kept here.
 */
#include "store/iap/IAPManager.h"

#include <memory>

#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentTypes.h"
#include "engine/platform/Platform.h"

GRIYA_COMPONENT(IAPManager);
GRIYA_DEFINITIONS(IAPProductCatalog);

// Reports the first problem found. Each id is compared only with the ones before it, so for a, b,
// a the error arises at the third entry and names a.
bool IAPProductCatalog::Validate(std::string& error) const {
    for (size_t i = 0; i < products.size(); ++i) {
        if (products[i].id.empty()) {
            error = "products[" + std::to_string(i) + "] needs an \"id\"";
            return false;
        }
        for (size_t j = 0; j < i; ++j)
            if (products[j].id == products[i].id) {
                error = "the product \"" + products[i].id + "\" is listed twice";
                return false;
            }
    }
    return true;
}

void IAPManager::Awake() { Instance::Set(this); }

void IAPManager::Start() { Initialize(); }

void IAPManager::OnDestroy() {
    // The store was given this object as its listener and is shared with the platform, so it must
    // let go of the pointer before the component is gone.
    if (store_) store_->Detach(this);
}

void IAPManager::Initialize() {
    store_ = engine::platform::Platform::Current().appStore;
    if (!store_) return;
    const IAPProductCatalog* catalog = engine::content::Definitions<IAPProductCatalog>::Shared().Find(Catalog);
    if (!catalog) {
        engine::Log::Error("Store: no product catalogue \"" + Catalog + "\"");
        return;
    }
    std::vector<engine::platform::StoreProduct> products;
    for (const auto& p : catalog->products) products.push_back({p.id, p.type, p.price});
    // The store can outlive this component. The alive reference is tested before any member is
    // used, and a request that arrives too late is answered with a refusal.
    store_->dialog = [this, alive = engine::Ref<IAPManager>(this)](const engine::platform::StoreProduct& product,
                                                                   std::function<void(bool)> answer) {
        if (!alive) return answer(false);
        AskPlayer(product, std::move(answer));
    };
    store_->Initialize(std::move(products), this);
}

bool IAPManager::Ready() const { return store_ && store_->Ready(); }

std::string IAPManager::GetProductPrice(const std::string& productId) const {
    const auto& reach = engine::platform::Platform::Current().reachability;
    // A platform without a reachability service counts as online.
    if (!Ready() || (reach && !reach->IsReachable())) return "-";
    std::string price = store_->Price(productId);
    return price.empty() ? "-" : price;
}

bool IAPManager::IsProductPurchased(const std::string& productId) const {
    return Ready() && store_->HasReceipt(productId);
}

void IAPManager::HandlePurchase(const std::string& productId, Callback onPurchased, Callback onFailed) {
    // Queued before the store is asked, so that a report made during the Purchase call already
    // finds its entry. The branch without a store relies on this too: OnPurchaseFailed looks up
    // the entry just added and runs its failure callback.
    pending_.push_back({productId, std::move(onPurchased), std::move(onFailed)});
    if (!store_) {
        OnPurchaseFailed(productId, "PurchasingUnavailable");
        return;
    }
    store_->Purchase(productId);
}

void IAPManager::RestorePurchase() {
    if (store_) store_->Restore([this](bool ok, const std::string& message) { OnRestore(ok, message); });
}

void IAPManager::OnInitialized() {}

void IAPManager::OnInitializeFailed(const std::string& reason) {
    engine::Log::Error("Error initializing IAP because of " + reason +
                       ".\r\nShow a message to the player depending on the error.");
}

void IAPManager::ProcessPurchase(const std::string& productId) {
    // The search does not stop at a match, so several products sharing one identifier are all
    // granted. Granting comes before the callback, which can therefore count on the goods being
    // there.
    for (const auto& a : InAppProducts)
        if (const GameProduct* p = a.get(); p && p->ProductIAPKey == productId) p->OnIAPProductPurchased();
    for (const auto& a : InAppBundles)
        if (const ItemBundle* b = a.get(); b && b->IAPKey == productId) b->OnIAPProductPurchased();
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
        if (it->productId == productId) {
            // The callback is moved out and its entry erased before it runs, because it may start
            // another purchase and so change pending_. Returning at once ends one entry per
            // report, even if the same product is queued twice.
            Callback done = std::move(it->onPurchased);
            pending_.erase(it);
            if (done) done();
            return;
        }
}

void IAPManager::OnPurchaseFailed(const std::string& productId, const std::string& reason) {
    engine::Log::Info("Store: the purchase of " + productId + " failed (" + reason + ")");
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
        if (it->productId == productId) {
            Callback failed = std::move(it->onFailed);
            pending_.erase(it);
            if (failed) failed();
            return;
        }
}

void IAPManager::AskPlayer(const engine::platform::StoreProduct& product, std::function<void(bool)> answer) {
    // The identifier is the fallback name when no listed product or bundle matches. Bundles are
    // looked at last, so a bundle's name wins.
    std::string name = product.id;
    for (const auto& a : InAppProducts)
        if (const GameProduct* p = a.get(); p && p->ProductIAPKey == product.id) name = p->DisplayName();
    for (const auto& a : InAppBundles)
        if (const ItemBundle* b = a.get(); b && b->IAPKey == product.id) name = b->Name;
    // One answer per dialog, whichever way it closes.
    auto answered = std::make_shared<bool>(false);
    // The three popup handlers hold copies of this function but share one flag. After a
    // confirmation, the later closing event finds the flag set and cannot turn the answer into a
    // refusal.
    auto once = [answered, answer = std::move(answer)](bool buy) {
        if (*answered) return;
        *answered = true;
        answer(buy);
    };
    Solvane::UI::PopupDef def;
    def.type = Solvane::UI::PopupMenuType::TextButton;
    def.title = "Konfirmasi Pembelian";
    def.text = "Beli " + name + " Seharga " + product.price + "?";
    def.confirmText = "Beli";
    def.cancelText = "Batal";
    def.onConfirm = [once] { once(true); };
    def.onCancel = [once] { once(false); };
    def.onClosed = [once] { once(false); };
    // If the popup could not be shown, no handler will run, so the store gets its refusal here.
    if (!Solvane::UI::MenuManager::Popup(def)) once(false);
}
