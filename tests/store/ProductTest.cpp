// Store products: each kind against each currency (refusals take nothing, a sale pays once
// and grants once, in one store transaction), the immediate and the app store's grants, and
// the robot keepers' purchasability.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core/core/InGameCurrencyExtension.h"
#include "state/actions/Actions.h"
#include "tests/state/actions/ActionProbe.h"
#include "tests/store/StoreFixture.h"

namespace griya::test {
namespace {

using E = GameProduct::PurchaseError;
constexpr auto M = ItemCurrencyUsage::Money;
constexpr auto D = ItemCurrencyUsage::Diamond;

// An exact, case-sensitive search for one key.
bool Has(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

TEST(StoreProducts, KindTimesCurrency) {
    struct Case {
        const char* what;
        // A function and not a product, so that the product is built only after the case's
        // StoreFixture exists. The lambdas return std::cref because a plain return would copy the
        // product, and the reference handed out here would then point at a dead temporary.
        std::function<const GameProduct&()> make;
        ItemCurrencyUsage currency;
        int64_t money, diamonds;
        // Compared as a whole with what the failure callback delivered, so an empty value also
        // demands that the callback was not called.
        std::optional<E> error;  // none: sold
        int64_t moneyAfter, diamondsAfter;
        // Null where the wallets alone tell the result, as for the money pack.
        std::function<bool(const Solvane::Data::UserData&)> granted;
        const char* errorLine = nullptr;
    } cases[] = {
        {"an owned skin takes nothing",
         [] {
             // A new player already owns "Default". The 1000 money would cover the price of 100,
             // so the refusal can only come from ownership, and the list must still hold one skin.
             return std::cref<GameProduct>(File<PlayerSkinProduct>("S_Owned", [](auto& p) {
                 p.Key = "Default";
                 p.CurrencyUsage = M;
                 p.Price = 100;
             }));
         },
         M, 1000, 0, E::SkinOwned, 1000, 0, [](const auto& u) { return u.OwnedSkins.size() == 1; }},
        {"an exact diamond balance buys and leaves 0",
         [] {
             // The boundary of the balance check: 30 diamonds against a price of 30 must sell and
             // leave 0.
             return std::cref<GameProduct>(File<PlayerSkinProduct>("S_Batik", [](auto& p) {
                 p.Key = "Skin_Batik";
                 p.Price = 30;
             }));
         },
         D, 0, 30, std::nullopt, 0, 0, [](const auto& u) { return Has(u.OwnedSkins, "Skin_Batik"); }},
        {"a skin short of money",
         [] {
             // One short of the price, 4999 against 5000. The 9 diamonds must stay as well, so no
             // other wallet is drawn on.
             return std::cref<GameProduct>(File<PlayerSkinProduct>("S_Kebaya", [](auto& p) {
                 p.Key = "Skin_Kebaya";
                 p.CurrencyUsage = M;
                 p.Price = 5000;
             }));
         },
         M, 4999, 9, E::NotEnoughMoney, 4999, 9, [](const auto& u) { return !Has(u.OwnedSkins, "Skin_Kebaya"); }},
        {"a vehicle for money goes to the owned cars",
         [] {
             // 1000 less 700 leaves 300. The key must go to the cars and not to the skins, which
             // are a separate list.
             return std::cref<GameProduct>(File<CarSkinProduct>("C_Sport", [](auto& p) {
                 p.Key = "Motor_Sport";
                 p.CurrencyUsage = M;
                 p.Price = 700;
             }));
         },
         M, 1000, 0, std::nullopt, 300, 0,
         [](const auto& u) { return Has(u.OwnedCars, "Motor_Sport") && !Has(u.OwnedSkins, "Motor_Sport"); }},
        {"a money pack for diamonds",
         [] {
             // Both wallets move in one sale: diamonds go from 12 to 7, and money from 10 to
             // 100010.
             return std::cref<GameProduct>(File<MoneyProduct>("M_100K", [](auto& p) {
                 p.Price = 5;
                 p.Amount = 100000;
             }));
         },
         D, 10, 12, std::nullopt, 100010, 7, nullptr},
        {"a money pack asked for money: an error line, no change",
         [] {
             // The 10 money would cover the price of 5, so this is refused for its currency and
             // not for a lack of money.
             return std::cref<GameProduct>(File<MoneyProduct>("M_Bad", [](auto& p) {
                 p.Price = 5;
                 p.Amount = 100000;
             }));
         },
         M, 10, 12, E::CurrencyInvalid, 10, 12, nullptr,
         "Failed To Purchase Money, Cant Use Money As Currency Type Since We Want To Buy Money!"},
        {"a diamond pack asked for diamonds",
         [] {
             // The mirror of the case above: 12 diamonds would cover the price of 1, yet diamonds
             // cannot buy diamonds.
             return std::cref<GameProduct>(File<DiamondProduct>("D_50", [](auto& p) {
                 p.Price = 1;
                 p.Amount = 50;
             }));
         },
         D, 0, 12, E::CurrencyInvalid, 0, 12, nullptr,
         "Failed To Purchase Diamond, Cant Use Diamond As Currency Type Since We Want To Buy Diamond!"},
        {"no-ads asked for money", [] { return std::cref<GameProduct>(File<NoAdsProduct>("NoAds_T")); }, M, 100, 0,
         E::CurrencyInvalid, 100, 0, [](const auto& u) { return !u.IsPremiumUser; },
         "Failed To Purchase NoAds, Cant Use Money As Currency Type!"},
        {"an owned emote is not paid again",
         [] {
             // Emote_Punya is given to the player in the loop below. Emotes share the SkinOwned
             // error with skins.
             return std::cref<GameProduct>(File<EmoteProduct>("E_Owned", [](auto& p) {
                 p.EmoteKey = "Emote_Punya";
                 p.Price = 4;
             }));
         },
         D, 0, 10, E::SkinOwned, 0, 10, [](const auto& u) { return u.OwnedEmotes.size() == 1; }},
        {"a new emote is added",
         [] {
             // 10 diamonds less 4 leaves 6, and the new emote joins the one the player already
             // has.
             return std::cref<GameProduct>(File<EmoteProduct>("E_Silat", [](auto& p) {
                 p.EmoteKey = "Emote_Silat";
                 p.Price = 4;
             }));
         },
         D, 0, 10, std::nullopt, 0, 6, [](const auto& u) { return Has(u.OwnedEmotes, "Emote_Silat"); }},
        {"a robot without a site is not for sale",
         [] {
             // The price of 1 is affordable, so the refusal comes from the target. A keeper with
             // no site in the game gives the same error as one that is already a robot.
             return std::cref<GameProduct>(File<RobotProduct>("R_None", [](auto& p) {
                 p.Target = RobotProduct::RobotTarget::PenjagaLoket1;
                 p.Price = 1;
             }));
         },
         D, 0, 10, E::AlreadyARobot, 0, 10, nullptr},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, so wallets and owned lists do not carry over and the cases
        // can stand in any order.
        StoreFixture s;
        s.user->OwnedEmotes = {"Emote_Punya"};
        s.SetWallets(c.money, c.diamonds);
        const GameProduct& p = c.make();
        // Made after the setup and just before the purchase, so that what it records belongs to
        // the purchase.
        ActionProbe probe(s.f.store);
        std::optional<E> failed;
        bool ok = false;
        p.Purchase(
            c.currency, [&] { ok = true; }, [&](E e) { failed = e; });
        EXPECT_EQ(failed, c.error) << c.what;
        // Exactly one of the two callbacks may have run: success when no error is expected,
        // failure otherwise.
        EXPECT_EQ(ok, !c.error.has_value()) << c.what;
        EXPECT_EQ(s.MoneyLeft(), c.moneyAfter) << c.what;
        EXPECT_EQ(s.DiamondsLeft(), c.diamondsAfter) << c.what;
        if (c.granted) {
            EXPECT_TRUE(c.granted(*s.user)) << c.what;
        }
        if (c.error) {
            EXPECT_TRUE(probe.Transactions().empty()) << c.what << ": nothing stored";
        } else {
            // With two transactions, a stop between them could leave a player who has paid without
            // the goods, or the reverse.
            EXPECT_EQ(probe.Transactions().size(), 1u) << c.what << ": payment and grant stored together";
            EXPECT_EQ(probe.Reported(), std::vector<std::string>{"BuyProduct"}) << c.what;
        }
        if (c.errorLine) {
            EXPECT_TRUE(s.f.h.LogContains(c.errorLine)) << c.what;
        }
    }
}

// All cases share one fixture and build on each other, so their order matters: the second skin
// case needs the first to have granted it, and the same holds for no-ads. Both wallets start at 0,
// which shows that an immediate purchase asks for no payment.
TEST(StoreProducts, ImmediateGrants) {
    StoreFixture s;
    s.SetWallets(0, 0);
    struct Case {
        const char* what;
        // A reference, so a product listed twice is the same object both times.
        const GameProduct& product;
        std::optional<E> error;
        // Kept apart from the error because one case has neither: a new skin is granted without a
        // failure and without the success callback.
        bool success;
    };
    const auto& skin = File<PlayerSkinProduct>("S_Imm", [](auto& p) { p.Key = "Skin_Kebaya"; });
    const auto& pack = File<DiamondProduct>("D_Imm", [](auto& p) { p.Amount = 25; });
    const auto& money = File<MoneyProduct>("M_Imm", [](auto& p) { p.Amount = 1000; });
    const auto& noAds = File<NoAdsProduct>("N_Imm");
    const Case cases[] = {
        {"a new skin: added, no success call", skin, std::nullopt, false},
        {"the same skin again: owned", skin, E::SkinOwned, false},
        {"a diamond pack adds its amount", pack, std::nullopt, true},
        {"again: adds it again", pack, std::nullopt, true},
        {"a money pack", money, std::nullopt, true},
        {"no-ads the first time", noAds, std::nullopt, true},
        {"no-ads for a premium player", noAds, E::AlreadyPremium, false},
    };
    for (const auto& c : cases) {
        std::optional<E> failed;
        bool ok = false;
        c.product.PurchaseImmediate([&] { ok = true; }, [&](E e) { failed = e; });
        EXPECT_EQ(failed, c.error) << c.what;
        EXPECT_EQ(ok, c.success) << c.what;
    }
    EXPECT_TRUE(Has(s.user->OwnedSkins, "Skin_Kebaya"));
    // Two grants of 25; a repeated pack is added again, unlike a skin or no-ads.
    EXPECT_EQ(s.DiamondsLeft(), 50);
    EXPECT_EQ(s.MoneyLeft(), 1000);
    EXPECT_TRUE(s.user->IsPremiumUser);
}

TEST(StoreProducts, StoreGrantOfAnOwnedCarSavesAndSays) {
    StoreFixture s;
    const auto& car = File<CarSkinProduct>("C_Default", [](auto& p) {
        p.Key = "Default";
        p.Name = "Motor Bebek";
        p.Icon = "Car_Default";
    });
    // The player already owns this car, and the app store has already sold it, so there is no
    // refusal on this path: the list stays as it was, while the save and the success popup still
    // happen.
    car.OnIAPProductPurchased();
    EXPECT_EQ(s.user->OwnedCars, std::vector<std::string>{"Default"}) << "listed once";
    EXPECT_EQ(s.userSaves, 1) << "saved all the same";
    EXPECT_EQ(s.LastTitle(), "Pembelian Berhasil");
    EXPECT_EQ(s.LastText(), "Berhasil Membeli Mobil Motor Bebek, Cek Di Menu Saat Naik Motor Yaa!");
    EXPECT_EQ(s.Last()->icon, "Car_Default");
    EXPECT_FALSE(s.Last()->hasConfirm) << "only the close button";
    const auto& money = File<MoneyProduct>("M_Store", [](auto& p) {
        p.Name = "Uang Jajan";
        p.Amount = 100000;
    });
    // The same fixture goes on, so LastText now reads the popup of this second grant. Its amount
    // is written by the game's own money formatter, and the expected text is built with that
    // formatter too.
    money.OnIAPProductPurchased();
    EXPECT_EQ(s.LastText(), "Berhasil Membeli Uang Jajan, " +
                                Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(int64_t{100000}) +
                                " Telah Ditambahkan Ke Tabungan Kamu!");
}

TEST(StoreProducts, TheShippedSkinsKeepTheirKeysAndNames) {
    StoreFixture s;
    // The cast gives null both for a product that is missing and for one of another kind, so the
    // assertion after it covers the two.
    const auto* skin = dynamic_cast<const PlayerSkinProduct*>(FindProduct("Skin_Batik"));
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->Key, "Skin_Batik");
    EXPECT_EQ(skin->DisplayName(), "Kemeja Batik") << "the skin's own name";
    // The name a product is found by need not be the name shown: Car_Motor_Sport is displayed as
    // "Motor Sport Merah".
    const auto* car = dynamic_cast<const CarSkinProduct*>(FindProduct("Car_Motor_Sport"));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->DisplayName(), "Motor Sport Merah");
    // Whether a product is purchasable depends on what the current player owns, which is why this
    // test needs a StoreFixture.
    EXPECT_FALSE(FindProduct("Skin_Default")->Purchasable()) << "every player has the default skin";
    EXPECT_FALSE(FindProduct("Car_Default")->Purchasable());
    EXPECT_TRUE(FindProduct("Emote_Silat")->Purchasable()) << "a new player has no emote";
}

TEST(StoreProducts, ABuyFromItsTextAndItsRefusal) {
    StoreFixture s;
    s.SetWallets(0, 100);
    // The purchase is run from text, an action name followed by its arguments as JSON. The shipped
    // emote costs 10 diamonds here, taking 100 to 90.
    EXPECT_TRUE(griya::state::RunEncoded(R"(BuyProduct {"Key":"Emote_Silat","Currency":"Diamond"})").ok());
    EXPECT_EQ(s.DiamondsLeft(), 90);
    auto again = griya::state::RunEncoded(R"(BuyProduct {"Key":"Emote_Silat","Currency":"Diamond"})");
    EXPECT_FALSE(again.ok());
    // The refusal carries the same sentence that the SkinOwned error maps to, and the balance
    // checked next stays at 90.
    EXPECT_NE(again.message().find("Kamu Sudah Memiliki Skin Ini!"), std::string::npos) << again.message();
    EXPECT_EQ(s.DiamondsLeft(), 90);
    EXPECT_FALSE(griya::state::RunEncoded(R"(BuyProduct {"Key":"Emote_Silat","Currency":"InAppPurchase"})").ok())
        << "real money never goes through a wallet";
}

TEST(StoreProducts, ErrorMessagesByValue) {
    // Pins the number of messages, so adding or dropping one means changing this test as well.
    EXPECT_EQ(GameProduct::ErrorMessages.size(), 8u);
    EXPECT_EQ(GameProduct::MessageOf(E::SkinOwned), "Kamu Sudah Memiliki Skin Ini!");
    EXPECT_EQ(GameProduct::MessageOf(E::AlreadyARobot), "Pekerja sudah menjadi robot!");
    EXPECT_EQ(GameProduct::MessageOf(E::SomeItemUnpurchasable), "Tidak Dapat Memproses Beberapa Item!");
}

TEST(StoreProducts, ARobotTargetOutsideTheFourIsNeverForSale) {
    StoreFixture s;
    // The cast makes a target that has no named value, as a wrong number in product data could. It
    // must be refused like any robot that is not for sale.
    const auto& robot =
        File<RobotProduct>("R_7", [](auto& p) { p.Target = static_cast<RobotProduct::RobotTarget>(7); });
    EXPECT_FALSE(robot.Purchasable());
    std::optional<E> failed;
    // The success callback may be null here because a refused purchase calls only the failure one.
    robot.PurchaseImmediate(nullptr, [&](E e) { failed = e; });
    EXPECT_EQ(failed, E::AlreadyARobot);
}

}  // namespace
}  // namespace griya::test
