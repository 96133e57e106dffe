#pragma once
// What the store sells apart from catalogue items and bundles: a product definition of one
// of seven kinds (PlayerSkin, CarSkin, EmoteProduct, DiamondProduct, MoneyProduct,
// NoAdsProduct, RobotProduct), loaded from content/store/products by "type". Each kind says
// whether it can still be bought, is paid from one wallet and grants into the player's (or
// the site's) records. Refusals reach OnFailed with a PurchaseError and take nothing; a
// product asked for a currency it is not sold in answers CurrencyInvalid and writes an
// error line. A real-money purchase is handed to the purchase bridge and calls neither
// callback: its grant arrives through OnIAPProductPurchased.
//
// Every paid purchase and every grant is a player action (BuyProduct, GrantProduct), so its
// payment and its records are stored together.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/data/Visit.h"
#include "state/currency/ItemCurrencyUsage.h"

class GameProduct {
public:
    enum class PurchaseError {
        NotEnoughMoney = 0,
        NotEnoughDiamond = 1,
        SkinOwned = 2,
        AlreadyPremium = 3,
        InAppPurchaseFailed = 4,
        CurrencyInvalid = 5,
        SomeItemUnpurchasable = 6,
        AlreadyARobot = 7,
    };
    // The player's message of each PurchaseError, by its value.
    static const std::vector<std::string> ErrorMessages;
    static const std::string& MessageOf(PurchaseError e);
    static constexpr const char* kFamilyNoun = "product";

    // The definition's key in the product catalogue (its "key"); set when it is loaded.
    std::string Id;
    std::string Name;
    std::string Icon;
    ItemCurrencyUsage CurrencyUsage = ItemCurrencyUsage::Diamond;
    // The app store's product identifier (real-money purchases only).
    std::string ProductIAPKey;
    // In the wallet of CurrencyUsage (diamonds for a money pack).
    int32_t Price = 0;

    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("Icon", Icon);
        v("CurrencyUsage", CurrencyUsage);
        v("ProductIAPKey", ProductIAPKey);
        v("Price", Price);
    }

    GameProduct() = default;
    GameProduct(const GameProduct&) = default;
    GameProduct& operator=(const GameProduct&) = default;
    virtual ~GameProduct() = default;
    virtual const char* TypeName() const = 0;
    // The name the player reads (the kind may take it from its own definition).
    virtual std::string DisplayName() const { return Name; }
    virtual std::string DisplayIcon() const { return Icon; }

    using SuccessCallback = std::function<void()>;
    using FailedCallback = std::function<void(PurchaseError)>;

    // The grant after the app store reported the purchase, with its success popup.
    void OnIAPProductPurchased() const;
    virtual bool Purchasable() const = 0;
    void Purchase(ItemCurrencyUsage currency, SuccessCallback onSuccess, FailedCallback onFailed) const;
    // The grant without payment (bundles, gift codes).
    void PurchaseImmediate(SuccessCallback onSuccess, FailedCallback onFailed) const;

    // ---- what each kind decides (used by the purchase actions) ----
    enum class Path { Paid, Immediate, Store };
    // Why the product cannot be had this way now (nothing: it can). `currency` is the
    // wallet of a paid purchase, or InAppPurchase for the hand-over to the app store.
    virtual std::optional<PurchaseError> Refusal(Path path, ItemCurrencyUsage currency) const = 0;
    // The grant itself (after the payment of a paid purchase).
    virtual void Grant(Path path) const = 0;
    // Whether PurchaseImmediate reports success.
    virtual bool ImmediateReportsSuccess() const { return true; }
    virtual std::string SuccessText() const = 0;
};

// The product catalogue (content/store/products), found by key.
const GameProduct* FindProduct(std::string_view id);
std::vector<const GameProduct*> AllProducts();
// Files a product made in code for this run (tests and tools), under its Id; it hides a
// content product of the same key and goes with the run.
const GameProduct& AddProduct(std::shared_ptr<GameProduct> product);

namespace engine::content {
template <>
struct AssetLookup<GameProduct> {
    static const GameProduct* Find(std::string_view key) { return FindProduct(key); }
};
}  // namespace engine::content

#define GRIYA_PRODUCT_KIND(Type) \
    const char* TypeName() const override { return #Type; }

// A player skin for sale: `Key` names the skin definition (world/skins) and its entry in
// UserData.OwnedSkins; the name and icon default to the skin's own.
class PlayerSkinProduct : public GameProduct {
public:
    std::string Key;
    template <class V>
    void Visit(V& v) {
        GameProduct::Visit(v);
        v("Key", Key);
    }
    const char* TypeName() const override { return "PlayerSkin"; }
    std::string DisplayName() const override;
    std::string DisplayIcon() const override;
    bool Purchasable() const override;
    std::optional<PurchaseError> Refusal(Path path, ItemCurrencyUsage currency) const override;
    void Grant(Path path) const override;
    bool ImmediateReportsSuccess() const override { return false; }
    std::string SuccessText() const override;
};

// A vehicle for sale: `Key` names the vehicle definition (world/cars) and its entry in
// UserData.OwnedCars.
class CarSkinProduct : public GameProduct {
public:
    std::string Key;
    template <class V>
    void Visit(V& v) {
        GameProduct::Visit(v);
        v("Key", Key);
    }
    const char* TypeName() const override { return "CarSkin"; }
    std::string DisplayName() const override;
    std::string DisplayIcon() const override;
    bool Purchasable() const override;
    std::optional<PurchaseError> Refusal(Path path, ItemCurrencyUsage currency) const override;
    void Grant(Path path) const override;
    bool ImmediateReportsSuccess() const override { return false; }
    std::string SuccessText() const override;
};

// An emote: `EmoteKey` in UserData.OwnedEmotes (what the emote menu shows). One owned
// already is not sold again.
class EmoteProduct : public GameProduct {
public:
    std::string EmoteKey;
    template <class V>
    void Visit(V& v) {
        GameProduct::Visit(v);
        v("EmoteKey", EmoteKey);
    }
    GRIYA_PRODUCT_KIND(EmoteProduct)
    bool Purchasable() const override;
    std::optional<PurchaseError> Refusal(Path path, ItemCurrencyUsage currency) const override;
    void Grant(Path path) const override;
    std::string SuccessText() const override;
};

// Diamonds, sold for real money only.
class DiamondProduct : public GameProduct {
public:
    int32_t Amount = 0;
    template <class V>
    void Visit(V& v) {
        GameProduct::Visit(v);
        v("Amount", Amount);
    }
    GRIYA_PRODUCT_KIND(DiamondProduct)
    bool Purchasable() const override { return true; }
    std::optional<PurchaseError> Refusal(Path path, ItemCurrencyUsage currency) const override;
    void Grant(Path path) const override;
    std::string SuccessText() const override;
};

// Money, sold for diamonds or real money.
class MoneyProduct : public GameProduct {
public:
    int32_t Amount = 0;
    template <class V>
    void Visit(V& v) {
        GameProduct::Visit(v);
        v("Amount", Amount);
    }
    GRIYA_PRODUCT_KIND(MoneyProduct)
    bool Purchasable() const override { return true; }
    std::optional<PurchaseError> Refusal(Path path, ItemCurrencyUsage currency) const override;
    void Grant(Path path) const override;
    std::string SuccessText() const override;
};

// The removal of advertisements (UserData.IsPremiumUser), sold for real money only.
class NoAdsProduct : public GameProduct {
public:
    template <class V>
    void Visit(V& v) {
        GameProduct::Visit(v);
    }
    GRIYA_PRODUCT_KIND(NoAdsProduct)
    bool Purchasable() const override;
    std::optional<PurchaseError> Refusal(Path path, ItemCurrencyUsage currency) const override;
    void Grant(Path path) const override;
    std::string SuccessText() const override;
};

// A robot keeper: the first or second food-stall keeper, or the first or second counter
// keeper, becomes a robot on a 14-day contract. Purchasable while that keeper exists, has
// its record and is not a robot yet.
class RobotProduct : public GameProduct {
public:
    enum class RobotTarget { PenjagaWarung1 = 0, PenjagaWarung2 = 1, PenjagaLoket1 = 2, PenjagaLoket2 = 3 };
    std::string Key;
    RobotTarget Target = RobotTarget::PenjagaWarung1;
    template <class V>
    void Visit(V& v) {
        GameProduct::Visit(v);
        v("Key", Key);
        v("Target", Target);
    }
    GRIYA_PRODUCT_KIND(RobotProduct)
    bool Purchasable() const override;
    std::optional<PurchaseError> Refusal(Path path, ItemCurrencyUsage currency) const override;
    void Grant(Path path) const override;
    bool ImmediateReportsSuccess() const override { return false; }
    std::string SuccessText() const override;
};

template <>
struct engine::data::EnumNames<RobotProduct::RobotTarget> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {
            {"PenjagaWarung1", 0}, {"PenjagaWarung2", 1}, {"PenjagaLoket1", 2}, {"PenjagaLoket2", 3}};
        return n;
    }
};
