#pragma once
// The bridge between the store's products and the app store (engine/platform/AppStore.h).
// At start it files itself in Instance, reads the catalogue "IAPProductCatalog" (each
// product's store identifier, type and the local store's price) and initialises the app
// store with it. A completed purchase grants every listed product, then every listed bundle,
// whose identifier it is, then ends the purchase in progress with its completion callback.
// A purchase's two callbacks belong to that purchase only: they end with it (completed or
// failed) and only a report of the same product runs them, so a later, other or redelivered
// purchase never runs a callback kept from an earlier one.
//
// The local app store asks the player through the game's popup: "Beli" buys, the close
// button cancels.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/content/Asset.h"
#include "engine/platform/AppStore.h"
#include "store/bundles/ItemBundle.h"
#include "store/products/GameProduct.h"

// The catalogue the app store is configured from (content/store/iap).
struct IAPProductCatalog {
    static constexpr const char* kContentPath = "store/iap";
    struct Product {
        std::string id;
        engine::platform::StoreProductType type = engine::platform::StoreProductType::Consumable;
        // What the local app store asks for it.
        std::string price;
        template <class V>
        void Visit(V& v) {
            v("id", id);
            v("type", type);
            v("price", price);
        }
    };
    std::vector<Product> products;
    template <class V>
    void Visit(V& v) {
        v("products", products);
    }
    bool Validate(std::string& error) const;
};

class IAPManager : public engine::Behaviour, public engine::platform::IStoreListener {
public:
    // Only these are granted after a store purchase.
    std::vector<engine::content::Asset<GameProduct>> InAppProducts;
    std::vector<engine::content::Asset<ItemBundle>> InAppBundles;
    // The catalogue's key in content/store/iap.
    std::string Catalog = "IAPProductCatalog";

    template <class V>
    void Visit(V& v) {
        v("InAppProducts", InAppProducts);
        v("InAppBundles", InAppBundles);
        v("Catalog", Catalog);
    }

    using Callback = std::function<void()>;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The store's price text; "-" while offline or while the store is not ready.
    std::string GetProductPrice(const std::string& productId) const;
    // The store holds a receipt for it (never while not ready).
    bool IsProductPurchased(const std::string& productId) const;
    // Starts the purchase of a store product; the callbacks end with it.
    void HandlePurchase(const std::string& productId, Callback onPurchased, Callback onFailed);
    void HandlePurchase(const GameProduct& product) { HandlePurchase(product.ProductIAPKey, nullptr, nullptr); }
    void HandlePurchase(const ItemBundle& bundle) { HandlePurchase(bundle.IAPKey, nullptr, nullptr); }
    // Asks the store to report earlier purchases of products with receipts again.
    void RestorePurchase();
    void OnRestore(bool, const std::string&) {}
    bool Ready() const;

    // IStoreListener
    void OnInitialized() override;
    void OnInitializeFailed(const std::string& reason) override;
    void ProcessPurchase(const std::string& productId) override;
    void OnPurchaseFailed(const std::string& productId, const std::string& reason) override;

private:
    void Initialize();
    void AskPlayer(const engine::platform::StoreProduct& product, std::function<void(bool)> answer);

    struct Pending {
        std::string productId;
        Callback onPurchased, onFailed;
    };
    std::vector<Pending> pending_;
    std::shared_ptr<engine::platform::LocalAppStore> store_;
};
