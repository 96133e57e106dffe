/*
 * Loads the product catalogue and carries out purchases and grants as player actions. Purchase
 * asks the kind for a refusal, then hands a real-money sale to IAPManager or tries a BuyProduct,
 * which pays and calls Grant on the Paid path. PurchaseImmediate and OnIAPProductPurchased try a
 * GrantProduct instead, on the Immediate and Store paths. The actions carry a product's Id rather
 * than a pointer, so FindProduct must be able to resolve that Id. What the player owns is kept in
 * UserData, and the robot flags in the site's KavlingData.
 */
#include "store/products/GameProduct.h"

#include <algorithm>
#include <map>

#include "business/keeper/HiredKeeper.h"
#include "business/sitelink/SiteBusinessLink.h"
#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"
#include "engine/base/PerRun.h"
#include "engine/base/Runtime.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/Family.h"
#include "site/kavling/KavlingManager.h"
#include "state/actions/Actions.h"
#include "state/currency/Income.h"
#include "state/data/UserData.h"
#include "store/iap/IAPManager.h"
#include "world/skins/PlayerSkin.h"
#include "world/vehicle/CarSkin.h"

namespace {
// Maps the type names found in content to the classes that are created for them. It returns a
// value so that a static initialiser can call it.
bool RegisterKinds() {
    auto& family = engine::content::Family<GameProduct>::Instance();
    // The skin kinds keep the names the content files and the skins' own definitions use.
    family.Register<PlayerSkinProduct>("PlayerSkin");
    family.Register<CarSkinProduct>("CarSkin");
    family.Register<EmoteProduct>("EmoteProduct");
    family.Register<DiamondProduct>("DiamondProduct");
    family.Register<MoneyProduct>("MoneyProduct");
    family.Register<NoAdsProduct>("NoAdsProduct");
    family.Register<RobotProduct>("RobotProduct");
    return true;
}
// Exists for the call's effect: the kinds are registered during static initialisation, ahead of
// the first use of Catalog().
[[maybe_unused]] const bool kKindsRegistered = RegisterKinds();

constexpr const char* kProductsPath = "store/products";

struct ProductCatalog {
    engine::content::FamilyDefinitions<GameProduct> defs;
    // Copies the catalogue key into each product's Id once the definitions are loaded. Purchase
    // and the grants put that Id into their actions, so a product without it could not be found
    // again by FindProduct.
    bool Load(const std::filesystem::path& path, std::string& error) {
        if (!defs.Load(path, "", error)) return false;
        for (const auto& e : defs.Entries()) e->value->Id = e->key;
        return true;
    }
};

// The shared catalogue is loaded on first use and kept. A failed load is reported at that moment
// and is not tried again by later calls.
ProductCatalog& Catalog() {
    static ProductCatalog shared = [] {
        ProductCatalog c;
        std::string error;
        if (!c.Load(engine::content::ContentPath(kProductsPath), error)) engine::content::ContentFaults::Report(error);
        return c;
    }();
    return shared;
}

// Loads into a throwaway catalogue, so checking a content file leaves the shared products as they
// are.
bool CheckProducts(const std::filesystem::path& file, std::string& error) {
    ProductCatalog c;
    return c.Load(file, error);
}

Solvane::Data::UserData* User() { return Instance::Find<Solvane::Data::UserData>(); }

// Exact, case-sensitive search; an empty list holds nothing.
bool Holds(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// Adds `key` when missing; true when it was added.
bool AddOnce(std::vector<std::string>& list, const std::string& key) {
    if (Holds(list, key)) return false;
    list.push_back(key);
    return true;
}

void SaveUser() {
    if (auto* user = User()) user->Save();
}

// A pack or the removal of advertisements asked for a wallet it is not sold for: the
// developer's line, and the refusal the player is told.
std::optional<GameProduct::PurchaseError> Invalid(const GameProduct& p, const std::string& line) {
    engine::Log::Error(line + " (" + p.Id + ")");
    return GameProduct::PurchaseError::CurrencyInvalid;
}
// Expects a currency that passed Wallet(): whatever is not Money reads as "Diamond", which would
// be the wrong word for InAppPurchase.
const char* WalletName(ItemCurrencyUsage c) { return c == ItemCurrencyUsage::Money ? "Money" : "Diamond"; }

// True for the two currencies paid inside the game; InAppPurchase is not one of them.
bool Wallet(ItemCurrencyUsage c) { return c == ItemCurrencyUsage::Money || c == ItemCurrencyUsage::Diamond; }

// A paid purchase of a product with money or diamonds: the kind's refusal, then the wallet.
struct BuyProduct : griya::state::Action<BuyProduct> {
    static constexpr const char* kName = "BuyProduct";
    std::string Key;
    ItemCurrencyUsage Currency = ItemCurrencyUsage::Diamond;
    template <class V>
    void Visit(V& v) {
        v("Key", Key);
        v("Currency", Currency);
    }
    // Repeats the kind's refusal although Purchase has asked already, so the action holds its
    // rules whoever tries it. The balance is looked at last: a skin already owned is refused as
    // owned, whether or not the player could pay for it.
    griya::state::ActionQuery Query() const override {
        using griya::state::ActionQuery;
        using griya::state::Refusal;
        const GameProduct* p = FindProduct(Key);
        if (!p) return ActionQuery::Refuse(Refusal::Unavailable, "no product \"" + Key + "\"");
        if (!Wallet(Currency))
            return ActionQuery::Refuse(Refusal::InAppPurchaseFailed,
                                       std::string("real money is paid in the app store"));
        if (auto why = p->Refusal(GameProduct::Path::Paid, Currency))
            return ActionQuery::Refuse(Refusal::Unavailable, GameProduct::MessageOf(*why));
        // A product with Price 50 bought with Diamond asks for 50 diamonds here. Purchase
        // translates the two shortage refusals back into its own errors.
        return griya::state::CanPay({Currency, p->Price});
    }
    // Dereferences the product unchecked, which relies on Query having accepted the same Key.
    // Payment comes before the grant.
    void Execute() override {
        const GameProduct& p = *FindProduct(Key);
        griya::state::Pay({Currency, p.Price});
        p.Grant(GameProduct::Path::Paid);
    }
};
GRIYA_ACTION(BuyProduct);

// A product given without payment: by a bundle or a gift (Store false), or after the app
// store reported its purchase (Store true, which grants what was paid for without asking).
struct GrantProduct : griya::state::Action<GrantProduct> {
    static constexpr const char* kName = "GrantProduct";
    std::string Key;
    bool Store = false;
    template <class V>
    void Visit(V& v) {
        v("Key", Key);
        v("Store", Store);
    }
    griya::state::ActionQuery Query() const override {
        using griya::state::ActionQuery;
        using griya::state::Refusal;
        const GameProduct* p = FindProduct(Key);
        if (!p) return ActionQuery::Refuse(Refusal::Unavailable, "no product \"" + Key + "\"");
        // Leaves before the kind is asked, so a skin that came to be owned in the meantime does
        // not block a purchase the app store has reported.
        if (Store) return ActionQuery::Allowed();
        // The currency is a filler: the kinds look at it on the Paid path alone.
        if (auto why = p->Refusal(GameProduct::Path::Immediate, ItemCurrencyUsage::Money))
            return ActionQuery::Refuse(Refusal::Unavailable, GameProduct::MessageOf(*why));
        return ActionQuery::Allowed();
    }
    void Execute() override {
        // The flag becomes the path, which lets Grant treat a reported purchase differently, as
        // the skins and the robot keepers do.
        FindProduct(Key)->Grant(Store ? GameProduct::Path::Store : GameProduct::Path::Immediate);
    }
};
GRIYA_ACTION(GrantProduct);

// The index of a robot target in the site's keeper lists.
bool StallTarget(RobotProduct::RobotTarget t) {
    // Chooses between the record's two lists: true means Warung, false means Loket.
    return t == RobotProduct::RobotTarget::PenjagaWarung1 || t == RobotProduct::RobotTarget::PenjagaWarung2;
}
// Positions count from 0 within each list, not across the enum: PenjagaLoket2 has the value 3 but
// is entry 1 of Loket. A value outside the enum gives -1.
int TargetIndex(RobotProduct::RobotTarget t) {
    switch (t) {
        case RobotProduct::RobotTarget::PenjagaWarung1: return 0;
        case RobotProduct::RobotTarget::PenjagaWarung2: return 1;
        case RobotProduct::RobotTarget::PenjagaLoket1: return 0;
        case RobotProduct::RobotTarget::PenjagaLoket2: return 1;
    }
    return -1;
}

SiteBusinessLink* Link() { return engine::Runtime::Current().FindObjectOfType<SiteBusinessLink>(true); }

// The record's robot flag of the target, or null without that record.
bool* RobotFlag(RobotProduct::RobotTarget t) {
    // The result points into the live record, so writing through it changes the site's data. Do
    // not keep it across a change to the lists. A list that is too short also gives null: with one
    // Loket entry, PenjagaLoket2 asks for index 1 and finds nothing.
    const int index = TargetIndex(t);
    KavlingManager* manager = KavlingManager::Main();
    KavlingData* data = manager ? manager->Data : nullptr;
    if (index < 0 || !data) return nullptr;
    const auto i = static_cast<size_t>(index);
    if (StallTarget(t)) return i < data->Warung.size() ? &data->Warung[i].IsRobotNPC : nullptr;
    return i < data->Loket.size() ? &data->Loket[i].IsRobotNPC : nullptr;
}

}  // namespace

GRIYA_CONTENT_TYPE(kProductsPath, "GameProduct", CheckProducts);

// Indexed by the numeric value of PurchaseError, 0 to 7, so the order here must follow the enum
// and a new error needs its text at the same position.
const std::vector<std::string> GameProduct::ErrorMessages = {
    "Uangmu Tidak Cukup!",
    "Berlianmu Tidak Cukup!",
    "Kamu Sudah Memiliki Skin Ini!",
    "Kamu Sudah Premium!",
    "Terjadi Kesalahan Sistem!",
    "Terjadi Kesalahan Sistem!",
    "Tidak Dapat Memproses Beberapa Item!",
    "Pekerja sudah menjadi robot!",
};

const std::string& GameProduct::MessageOf(PurchaseError e) {
    const auto i = static_cast<size_t>(e);
    // A value beyond the table falls back to entry 4: an error cast from 9, for example, gives the
    // InAppPurchaseFailed text instead of reading past the end.
    return ErrorMessages[i < ErrorMessages.size() ? i : static_cast<size_t>(PurchaseError::InAppPurchaseFailed)];
}

namespace {
// The transparent comparator lets FindProduct search with a string_view without building a string.
engine::PerRun<std::map<std::string, std::shared_ptr<GameProduct>, std::less<>>> g_runProducts;
}

// The product must not be null, since its Id is read before the pointer is moved. Filing a second
// product under the same Id replaces the first, and the map's share in the old one is released.
const GameProduct& AddProduct(std::shared_ptr<GameProduct> product) {
    auto& slot = (*g_runProducts)[product->Id];
    slot = std::move(product);
    return *slot;
}

// Products filed for this run are searched before the catalogue, which is how they hide content of
// the same key. Null when neither has the id.
const GameProduct* FindProduct(std::string_view id) {
    auto& run = *g_runProducts;
    if (auto it = run.find(id); it != run.end()) return it->second.get();
    return Catalog().defs.Find(id);
}

// Lists the content catalogue alone, without the products filed for this run. The catalogue keeps
// ownership of the pointers.
std::vector<const GameProduct*> AllProducts() {
    std::vector<const GameProduct*> out;
    for (const auto& e : Catalog().defs.Entries()) out.push_back(e->value.get());
    return out;
}

void GameProduct::Purchase(ItemCurrencyUsage currency, SuccessCallback onSuccess, FailedCallback onFailed) const {
    // A value that is none of the three currencies ends here without a callback.
    if (!Wallet(currency) && currency != ItemCurrencyUsage::InAppPurchase) return;
    // Asked before the action because the action folds these reasons into the general Unavailable,
    // which the switch below would report as InAppPurchaseFailed. Asking here lets onFailed
    // receive the exact error, such as SkinOwned.
    if (auto why = Refusal(Path::Paid, currency)) {
        if (onFailed) onFailed(*why);
        return;
    }
    if (currency == ItemCurrencyUsage::InAppPurchase) {
        // The grant comes with the app store's report (OnIAPProductPurchased); nothing calls back here.
        if (auto* iap = Instance::Find<IAPManager>()) iap->HandlePurchase(*this);
        else engine::Log::Error("Store: no purchase bridge for \"" + Id + "\"");
        return;
    }
    BuyProduct buy;
    buy.Key = Id;
    buy.Currency = currency;
    // Try both checks and carries out the purchase, so a positive answer means that it was paid
    // and granted.
    const auto query = griya::state::Try(buy);
    if (query) {
        if (onSuccess) onSuccess();
        return;
    }
    if (!onFailed) return;
    switch (query.refusal()) {
        case griya::state::Refusal::NotEnoughMoney: onFailed(PurchaseError::NotEnoughMoney); return;
        case griya::state::Refusal::NotEnoughDiamond: onFailed(PurchaseError::NotEnoughDiamond); return;
        default: onFailed(PurchaseError::InAppPurchaseFailed); return;
    }
}

// An onSuccess call needs both a granted action and a kind that reports it. Skins, vehicles and
// robot keepers answer false to ImmediateReportsSuccess, so their grant happens without that call.
void GameProduct::PurchaseImmediate(SuccessCallback onSuccess, FailedCallback onFailed) const {
    if (auto why = Refusal(Path::Immediate, ItemCurrencyUsage::Money)) {
        if (onFailed) onFailed(*why);
        return;
    }
    GrantProduct grant;
    grant.Key = Id;
    if (griya::state::Try(grant) && ImmediateReportsSuccess() && onSuccess) onSuccess();
}

void GameProduct::OnIAPProductPurchased() const {
    GrantProduct grant;
    grant.Key = Id;
    // Selects the Store path, which is granted without asking the kind for a refusal.
    grant.Store = true;
    griya::state::Try(grant);
    Solvane::UI::MenuManager::Popup(Solvane::UI::PopupMenuType::Icon, "Pembelian Berhasil", SuccessText(),
                                    DisplayIcon());
}

// ---- skins and vehicles ----

std::string PlayerSkinProduct::DisplayName() const {
    // The product's own name wins, then the skin definition's, and the bare key stands in when
    // that definition is not found.
    if (!Name.empty()) return Name;
    const PlayerSkin* skin = engine::content::Definitions<PlayerSkin>::Shared().Find(Key);
    return skin ? skin->Name : Key;
}
std::string PlayerSkinProduct::DisplayIcon() const {
    if (!Icon.empty()) return Icon;
    const PlayerSkin* skin = engine::content::Definitions<PlayerSkin>::Shared().Find(Key);
    return skin ? skin->Icon : std::string();
}
// Without user data there is no list to grant into, so the skin does not count as purchasable.
bool PlayerSkinProduct::Purchasable() const {
    auto* user = User();
    return user && !Holds(user->OwnedSkins, Key);
}
// Applies to all paths that ask, so a skin already owned is refused in a bundle as well, unlike an
// emote.
std::optional<GameProduct::PurchaseError> PlayerSkinProduct::Refusal(Path, ItemCurrencyUsage) const {
    if (!Purchasable()) return PurchaseError::SkinOwned;
    return std::nullopt;
}
// In the condition below AddOnce has to stay on the left: with the operands swapped, the Store
// path would short-circuit past it and save without adding the skin.
void PlayerSkinProduct::Grant(Path path) const {
    auto* user = User();
    if (!user) return;
    // The store's report saves even when the skin was there already: it was paid for.
    if (AddOnce(user->OwnedSkins, Key) || path == Path::Store) SaveUser();
}
std::string PlayerSkinProduct::SuccessText() const {
    return "Berhasil Membeli Skin " + DisplayName() + ", Cek Di Lemari Di Rumah Ya!";
}

// Names and icons fall back as for player skins, here to the vehicle definition.
std::string CarSkinProduct::DisplayName() const {
    if (!Name.empty()) return Name;
    const CarSkin* car = engine::content::Definitions<CarSkin>::Shared().Find(Key);
    return car ? car->Name : Key;
}
std::string CarSkinProduct::DisplayIcon() const {
    if (!Icon.empty()) return Icon;
    const CarSkin* car = engine::content::Definitions<CarSkin>::Shared().Find(Key);
    return car ? car->Icon : std::string();
}
bool CarSkinProduct::Purchasable() const {
    auto* user = User();
    return user && !Holds(user->OwnedCars, Key);
}
std::optional<GameProduct::PurchaseError> CarSkinProduct::Refusal(Path, ItemCurrencyUsage) const {
    if (!Purchasable()) return PurchaseError::SkinOwned;
    return std::nullopt;
}
// Same rule as for player skins: add first, then save if something was added or the app store
// reported the purchase.
void CarSkinProduct::Grant(Path path) const {
    auto* user = User();
    if (!user) return;
    if (AddOnce(user->OwnedCars, Key) || path == Path::Store) SaveUser();
}
std::string CarSkinProduct::SuccessText() const {
    return "Berhasil Membeli Mobil " + DisplayName() + ", Cek Di Menu Saat Naik Motor Yaa!";
}

// ---- emotes ----

bool EmoteProduct::Purchasable() const {
    auto* user = User();
    return user && !Holds(user->OwnedEmotes, EmoteKey);
}
std::optional<GameProduct::PurchaseError> EmoteProduct::Refusal(Path path, ItemCurrencyUsage) const {
    // An emote once owned is not paid for again; a bundle's share of one already owned is
    // simply nothing more.
    if (path == Path::Paid && !Purchasable()) return PurchaseError::SkinOwned;
    // An owned emote given on the Immediate path is therefore accepted, Grant adds nothing, and
    // PurchaseImmediate still reports success.
    return std::nullopt;
}
// Saves when the emote was really added, so a repeated grant writes nothing.
void EmoteProduct::Grant(Path) const {
    auto* user = User();
    if (user && AddOnce(user->OwnedEmotes, EmoteKey)) SaveUser();
}
std::string EmoteProduct::SuccessText() const { return "Berhasil Membeli " + DisplayName() + ", Cek di menu Emote!"; }

// ---- currency packs and the removal of advertisements ----

std::optional<GameProduct::PurchaseError> DiamondProduct::Refusal(Path path, ItemCurrencyUsage currency) const {
    // Both wallets are refused here; Paid with InAppPurchase passes and goes on to the purchase
    // bridge.
    if (path == Path::Paid && Wallet(currency))
        return Invalid(*this, std::string("Failed To Purchase Diamond, Cant Use ") + WalletName(currency) +
                                  " As Currency Type Since We Want To Buy Diamond!");
    return std::nullopt;
}
void DiamondProduct::Grant(Path) const { griya::state::EarnDiamond(Amount); }
std::string DiamondProduct::SuccessText() const {
    return "Berhasil Membeli " + DisplayName() + ", " + std::to_string(Amount) +
           " Berlian Telah Ditambahkan Ke Tabungan Kamu!";
}

std::optional<GameProduct::PurchaseError> MoneyProduct::Refusal(Path path, ItemCurrencyUsage currency) const {
    // Money cannot buy money, but diamonds pass: such a pack with Price 20 goes on to the check
    // for 20 diamonds.
    if (path == Path::Paid && currency == ItemCurrencyUsage::Money)
        return Invalid(*this, "Failed To Purchase Money, Cant Use Money As Currency Type Since We Want To Buy Money!");
    return std::nullopt;
}
void MoneyProduct::Grant(Path) const { griya::state::EarnMoney(Amount); }
std::string MoneyProduct::SuccessText() const {
    return "Berhasil Membeli " + DisplayName() + ", " +
           Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(static_cast<int64_t>(Amount)) +
           " Telah Ditambahkan Ke Tabungan Kamu!";
}

bool NoAdsProduct::Purchasable() const {
    auto* user = User();
    return user && !user->IsPremiumUser;
}
std::optional<GameProduct::PurchaseError> NoAdsProduct::Refusal(Path path, ItemCurrencyUsage currency) const {
    // The wallet test comes first, so a player who is premium already still gets CurrencyInvalid
    // when asking to pay with money or diamonds.
    if (path == Path::Paid && Wallet(currency))
        return Invalid(
            *this, std::string("Failed To Purchase NoAds, Cant Use ") + WalletName(currency) + " As Currency Type!");
    if (path == Path::Immediate && !Purchasable()) return PurchaseError::AlreadyPremium;
    return std::nullopt;
}
void NoAdsProduct::Grant(Path) const {
    auto* user = User();
    if (!user) return;
    user->IsPremiumUser = true;
    SaveUser();
}
std::string NoAdsProduct::SuccessText() const {
    return "Berhasil Membeli " + DisplayName() + ", Anda Sekarang Menjadi User Premium!";
}

// ---- robot keepers ----

bool RobotProduct::Purchasable() const {
    const bool* flag = RobotFlag(Target);
    SiteBusinessLink* link = Link();
    return flag && !*flag && link && link->Keeper(StallTarget(Target), TargetIndex(Target));
}
std::optional<GameProduct::PurchaseError> RobotProduct::Refusal(Path path, ItemCurrencyUsage) const {
    // The Store path skips the test, because the player has paid by then.
    if (path != Path::Store && !Purchasable()) return PurchaseError::AlreadyARobot;
    return std::nullopt;
}
void RobotProduct::Grant(Path path) const {
    SiteBusinessLink* link = Link();
    const bool stall = StallTarget(Target);
    const int index = TargetIndex(Target);
    if (!link || index < 0) return;
    // Outside the app store's path the link does the whole change, and nothing more is written
    // here.
    if (path != Path::Store) {
        link->MakeRobotKeeper(stall, index);
        return;
    }
    // The app store's grant renews the contract and marks the record; the keeper keeps its
    // look until the site is bound again.
    bool* flag = RobotFlag(Target);
    HiredKeeper* keeper = link->Keeper(stall, index);
    KavlingManager* manager = KavlingManager::Main();
    // Stands before both changes, so the contract is not renewed when there is no record to mark
    // or no manager to save it.
    if (!flag || !manager) return;
    // A missing keeper does not stop the grant: the record is still marked and saved.
    if (keeper) keeper->UpdateTo14DayContract();
    *flag = true;
    // Last, so that the flag just set is part of what is saved.
    manager->SaveData();
}
std::string RobotProduct::SuccessText() const { return "Berhasil Membeli " + DisplayName() + "!"; }
