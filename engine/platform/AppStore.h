#pragma once
// The phone's app store as this desktop build has it: a local stand-in that sells the
// products of a catalogue for prices of its own, asks the player through a buy/cancel dialog
// (the game draws it; tests script it), keeps the receipts of non-consumable products in a
// file of the data folder and gives them back on a restore.
//
// One listener hears of the store: initialisation, every completed purchase (ProcessPurchase,
// also for restored ones) and every failure. Until Initialize succeeded the store is not
// ready: prices read "", no product has a receipt and a purchase fails at once.
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/data/Visit.h"

namespace engine::platform {

enum class StoreProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

}  // namespace engine::platform

template <>
struct engine::data::EnumNames<engine::platform::StoreProductType> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Consumable", 0}, {"NonConsumable", 1}, {"Subscription", 2}};
        return n;
    }
};

namespace engine::platform {

struct StoreProduct {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
    // The price as the store shows it ("Rp15.000").
    std::string price;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(const std::string& reason) = 0;
    virtual void ProcessPurchase(const std::string& productId) = 0;
    virtual void OnPurchaseFailed(const std::string& productId, const std::string& reason) = 0;
};

class LocalAppStore {
public:
    // Asks the player to buy `product`; `answer(true)` buys, `answer(false)` cancels. It may
    // answer later (a dialog on screen).
    using Dialog = std::function<void(const StoreProduct& product, std::function<void(bool)> answer)>;

    // `receipts`: the file the receipts are kept in (none: kept for this run only).
    explicit LocalAppStore(std::filesystem::path receipts = {});

    // While false, initialisation fails ("PurchasingUnavailable"), as a device without the store.
    bool available = true;
    Dialog dialog;

    // Takes the catalogue and answers the listener at once. The listener stays until Detach.
    void Initialize(std::vector<StoreProduct> catalogue, IStoreListener* listener);
    void Detach(const IStoreListener* listener);
    bool Ready() const { return ready_; }

    // The store's price text of a catalogue product; "" when unknown or not ready.
    std::string Price(const std::string& productId) const;
    bool HasReceipt(const std::string& productId) const;
    // Shows the dialog; a bought product is reported through ProcessPurchase, a cancel, an
    // unknown product, a store that is not ready or one without a dialog through OnPurchaseFailed.
    void Purchase(const std::string& productId);
    // Reports every kept receipt again through ProcessPurchase; `done(ok, message)` after.
    void Restore(const std::function<void(bool, const std::string&)>& done = nullptr);

private:
    const StoreProduct* Find(const std::string& productId) const;
    void LoadReceipts();
    void SaveReceipts() const;

    std::filesystem::path receiptsFile_;
    std::vector<StoreProduct> catalogue_;
    std::vector<std::string> receipts_;
    IStoreListener* listener_ = nullptr;
    bool ready_ = false;
    // Each Initialize starts a new generation; answers of an earlier dialog are dropped.
    int generation_ = 0;
};

}  // namespace engine::platform
