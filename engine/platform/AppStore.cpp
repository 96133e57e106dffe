/*
 * Runs purchases against an in-memory catalogue and a list of receipts that is loaded once at
 * construction and written out when a purchase adds to it. Initialize must succeed first; then
 * Purchase hands a product to the dialog, and the dialog's answer records a receipt where one is
 * due and reports to the listener. Restore replays that list. The generation counter ties a
 * pending answer to the Initialize call it was asked under.
 */
#include "engine/platform/AppStore.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/data/Json.h"
#include "engine/platform/AtomicFile.h"

namespace engine::platform {

LocalAppStore::LocalAppStore(std::filesystem::path receipts) : receiptsFile_(std::move(receipts)) { LoadReceipts(); }

void LocalAppStore::LoadReceipts() {
    std::string text;
    if (receiptsFile_.empty() || !ReadWholeFile(receiptsFile_, text)) return;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    auto json = data::Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_array()) {
        Log::Error("App store: the receipts file " + receiptsFile_.string() + " does not read; no receipts kept");
        return;
    }
    for (const auto& id : json)
        if (id.is_string()) receipts_.push_back(id.get<std::string>());
}

void LocalAppStore::SaveReceipts() const {
    if (receiptsFile_.empty()) return;
    data::Json json = data::Json::array();
    for (const auto& id : receipts_) json.push_back(id);
    std::string error;
    std::error_code ec;
    std::filesystem::create_directories(receiptsFile_.parent_path(), ec);
    if (!WriteFileAtomically(receiptsFile_, json.dump(), &error)) Log::Error("App store: " + error);
}

void LocalAppStore::Initialize(std::vector<StoreProduct> catalogue, IStoreListener* listener) {
    // Raised even when initialisation then fails, so an answer still pending from before is
    // dropped.
    ++generation_;
    listener_ = listener;
    if (!available) {
        ready_ = false;
        if (listener_) listener_->OnInitializeFailed("PurchasingUnavailable");
        return;
    }
    catalogue_ = std::move(catalogue);
    ready_ = true;
    if (listener_) listener_->OnInitialized();
}

void LocalAppStore::Detach(const IStoreListener* listener) {
    // A listener that has already been replaced cannot disconnect its successor.
    if (listener_ != listener) return;
    listener_ = nullptr;
    ready_ = false;
    ++generation_;
}

const StoreProduct* LocalAppStore::Find(const std::string& productId) const {
    for (const auto& p : catalogue_)
        if (p.id == productId) return &p;
    return nullptr;
}

std::string LocalAppStore::Price(const std::string& productId) const {
    const StoreProduct* p = ready_ ? Find(productId) : nullptr;
    return p ? p->price : std::string();
}

bool LocalAppStore::HasReceipt(const std::string& productId) const {
    return ready_ && std::find(receipts_.begin(), receipts_.end(), productId) != receipts_.end();
}

void LocalAppStore::Purchase(const std::string& productId) {
    auto fail = [this, &productId](const char* reason) {
        if (listener_) listener_->OnPurchaseFailed(productId, reason);
    };
    if (!ready_) return fail("PurchasingUnavailable");
    const StoreProduct* product = Find(productId);
    if (!product) return fail("ProductUnavailable");
    if (!dialog) return fail("PurchasingUnavailable");
    // The answer may come much later, and a pointer into catalogue_ would dangle once Initialize
    // replaces the vector.
    const StoreProduct copy = *product;
    // The callback reads generation_ through this, so the store has to outlive a pending answer.
    dialog(copy, [this, copy, generation = generation_](bool buy) {
        if (generation != generation_ || !listener_) return;
        if (!buy) {
            listener_->OnPurchaseFailed(copy.id, "UserCancelled");
            return;
        }
        // A consumable is used up as soon as the game took it; the others keep their receipt.
        if (copy.type != StoreProductType::Consumable &&
            std::find(receipts_.begin(), receipts_.end(), copy.id) == receipts_.end()) {
            // Recorded before the listener is told, so a Restore called from within
            // ProcessPurchase already finds the new receipt.
            receipts_.push_back(copy.id);
            SaveReceipts();
        }
        listener_->ProcessPurchase(copy.id);
    });
}

void LocalAppStore::Restore(const std::function<void(bool, const std::string&)>& done) {
    if (!ready_) {
        if (done) done(false, "PurchasingUnavailable");
        return;
    }
    // Iterates over a copy, since ProcessPurchase may lead to another purchase that grows
    // receipts_ and invalidates its iterators.
    const std::vector<std::string> kept = receipts_;
    // Receipts of products the current catalogue does not list are skipped; listener_ is tested
    // each time because a callback may Detach.
    for (const auto& id : kept)
        if (listener_ && Find(id)) listener_->ProcessPurchase(id);
    if (done) done(true, "");
}

}  // namespace engine::platform
