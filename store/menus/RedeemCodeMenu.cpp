/*
 * Carries a typed gift code through to its reward. Redeem turns away what can be refused without
 * the database and starts the read; Update then polls reading_ and using_ in that order, while
 * code_ and decision_ hold the state between frames. A started lookup ends in Finish, which makes
 * the menu ready for the next code, and a successful use-up goes on to Apply. Apply grants the
 * gift and announces it by type. A code of type Action carries a list of keys instead, which
 * DoAction splits and runs one by one.
 */
#include "store/menus/RedeemCodeMenu.h"

#include <algorithm>

#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "core/ui/ParticleBurst.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Definitions.h"
#include "engine/platform/Platform.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "state/items/InventoryItem.h"
#include "store/ads/AdmobManager.h"
#include "store/bundles/ItemBundle.h"
#include "store/codes/GiftActions.h"
#include "world/skins/PlayerSkin.h"
#include "world/vehicle/CarSkin.h"

GRIYA_COMPONENT(RedeemCodeMenu);

using griya::store::GiftDecision;
using griya::store::GiftType;
using Solvane::UI::MenuManager;
using Solvane::UI::PopupMenuType;
namespace giftText = griya::store::giftText;

namespace {

// Removes every occurrence, not just a leading one: "FixKavling_A" without "FixKavling_" gives
// "A". The search restarts from the beginning after each erasure. The part must not be empty,
// since an empty string is found every time and the loop would not end.
std::string Without(std::string text, const std::string& part) {
    for (size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
    return text;
}

// A confirmation whose cancel button only closes it.
void Confirm(const std::string& title, const std::string& text, const std::string& yes, std::function<void()> onYes) {
    Solvane::UI::PopupDef d;
    d.type = PopupMenuType::TextButton;
    d.title = title;
    d.text = text;
    d.confirmText = yes;
    d.cancelText = "Batal";
    d.onConfirm = std::move(onYes);
    d.onCancel = [] {};
    MenuManager::Popup(d);
}

// The note after a repair: the game must be opened again to rebuild the site from the record.
void Relog(const std::string& text) {
    Solvane::UI::PopupDef d;
    d.type = PopupMenuType::TextButton;
    d.title = "Relog";
    d.text = text;
    d.confirmText = "Oke";
    d.cancelText = "Batal";
    // Confirming changes nothing, because the repair has already run when this note appears.
    d.onConfirm = [] {};
    MenuManager::Popup(d);
}

}  // namespace

void RedeemCodeMenu::Awake() { Instance::Set(this); }

void RedeemCodeMenu::Start() {
    if (auto* user = Instance::Find<Solvane::Data::UserData>()) userID = user->UniqueID;
    if (UserIDText) UserIDText->text = userID;
    if (RedeemBtn) RedeemBtn->onClick.AddListener(this, [this] { Redeem(); });
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
    if (OpenButton) OpenButton->onClick.AddListener(this, [this] { Show(); });
}

void RedeemCodeMenu::Show() {
    // The id may have been given after the menu started (a first sign-in).
    if (auto* user = Instance::Find<Solvane::Data::UserData>()) userID = user->UniqueID;
    if (UserIDText) UserIDText->text = userID;
    ShowMenu(Menu.get());
}

void RedeemCodeMenu::Close() { HideMenu(Menu.get()); }

void RedeemCodeMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }

void RedeemCodeMenu::Popup(const std::string& title, const std::string& text) {
    MenuManager::Popup(PopupMenuType::Text, title, text);
}

void RedeemCodeMenu::Error(const std::string& text) { Popup("Error", text); }

// Empty futures make Busy() false again, so another code can be redeemed. code_ and decision_ are
// left as they are because Apply reads them after this call.
void RedeemCodeMenu::Finish() {
    reading_ = {};
    using_ = {};
    if (RedeemBtn) RedeemBtn->interactable = true;
}

// The checks before ReadCode return without Finish, since neither a future nor the button has been
// touched yet. Each shows its own error, and the claimed check needs the normalised code because
// that is the form it compares with the record.
void RedeemCodeMenu::Redeem() {
    if (Busy()) return;
    auto& platform = engine::platform::Platform::Current();
    if (!platform.reachability->IsReachable()) return Error(giftText::kOffline);
    const std::optional<std::string> code = griya::store::NormalisedCode(CodeInput ? CodeInput->text() : "");
    if (!code) return Error(giftText::kInvalid);
    if (auto* other = Instance::Find<Solvane::Data::OtherData>()) {
        const auto& claimed = other->ClaimedCodes;
        if (std::find(claimed.begin(), claimed.end(), *code) != claimed.end()) return Error(giftText::kGreedy);
    }
    if (!platform.online) return Error(giftText::kConnection);
    code_ = *code;
    reading_ = platform.online->ReadCode(code_);
    if (RedeemBtn) RedeemBtn->interactable = false;
}

// Called repeatedly, so a future is only taken once Answered reports it: get() on an unfinished
// future would block the main thread. The two stages follow each other in code, so a use-up
// started in the first block is already polled by the second in the same call.
void RedeemCodeMenu::Update() {
    if (engine::platform::Answered(reading_)) {
        auto answer = reading_.get();
        reading_ = {};
        // The answer has two layers. A failed result means the read itself went wrong and is
        // logged; a good result with an empty optional means that no row has this code.
        if (!answer) {
            engine::Log::Warning("A gift code could not be read: " + answer.status().message());
            Finish();
            return Error(giftText::kConnection);
        }
        if (!answer->has_value()) {
            Finish();
            return Error(giftText::kNotFound);
        }
        decision_ = griya::store::DecideGift(**answer, userID, Instance::Find<Solvane::Data::UserData>());
        // Deciding before UseCode keeps a gift this player cannot receive from using up a copy.
        // Only Refused brings an error text; another kind that is not Granted ends without a popup
        // from here.
        if (decision_.kind != GiftDecision::Kind::Granted) {
            Finish();
            if (decision_.kind == GiftDecision::Kind::Refused) Error(decision_.error);
            return;
        }
        auto& online = engine::platform::Platform::Current().online;
        if (!online) {
            Finish();
            return Error(giftText::kConnection);
        }
        using_ = online->UseCode(code_);
    }
    if (engine::platform::Answered(using_)) {
        auto used = using_.get();
        // Runs before the result is examined, so the button comes back on failure, on a lost race
        // and on success alike. The result has already been moved into used.
        Finish();
        if (!used) {
            engine::Log::Warning("A gift code could not be used up: " + used.status().message());
            return Error(giftText::kConnection);
        }
        // Another player took the last copy between the read and the use.
        if (*used == engine::platform::CodeUse::Gone) return Error(giftText::kNotFound);
        Apply();
    }
}

// Runs only after the use-up has succeeded. The grant goes through Try, and its refusal is logged
// and shown in place of the reward popup. The switch below only announces, except for Action,
// whose work is done by DoAction.
void RedeemCodeMenu::Apply() {
    const GiftDecision d = decision_;
    griya::store::RedeemGift grant;
    grant.Code = code_;
    grant.Type = griya::store::GiftTypeName(d.type);
    grant.Value = d.value;
    grant.Count = d.count;
    grant.Record = d.record;
    const griya::state::ActionQuery q = griya::state::Try(grant);
    if (!q) {
        engine::Log::Warning("A used gift code could not be granted: " + q.text());
        return Error(q.text());
    }
    // Shared by the gifts with an icon: the popup first, then an ad if an AdmobManager exists. The
    // developer and unlock gifts use the plain Popup and so ask for no ad.
    auto reward = [](const std::string& title, const std::string& text, const std::string& icon) {
        MenuManager::Popup(PopupMenuType::Icon, title, text, icon);
        if (auto* ads = Instance::Find<AdmobManager>()) ads->ShowRandomAds();
    };
    switch (d.type) {
        case GiftType::Skin: {
            const auto* skin = engine::content::Definitions<PlayerSkin>::Shared().Find(d.value);
            reward(skin->Name, "Kamu mendapat skin " + skin->Name + "!!", skin->Icon);
            break;
        }
        case GiftType::Car: {
            const auto* car = engine::content::Definitions<CarSkin>::Shared().Find(d.value);
            reward(car->Name, "Kamu mendapat " + car->Name + "!!", car->Icon);
            break;
        }
        case GiftType::Item: {
            const InventoryItem* item = FindItemDefinition(d.value);
            const std::string name = item->LocalizedName();
            reward(name, "Kamu mendapat " + std::to_string(d.count) + " " + name + "!!", item->Icon);
            break;
        }
        case GiftType::Money:
            reward("Uang",
                   "Kamu mendapat uang sebesar " +
                       Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(static_cast<int32_t>(d.count)),
                   MoneyIcon);
            // The burst starts at the redeem button, or at the zero vector if the menu has none.
            if (auto* burst = Instance::Find<Solvane::UI::ParticleBurst>())
                burst->ShowMoneyBurst(RedeemBtn ? RedeemBtn->transform().position() : engine::Vec3{}, 50.0f, 30);
            break;
        case GiftType::NoAds: reward("Premium", "Kamu sekarang menjadi user premium!!", NoAdsIcon); break;
        case GiftType::Bundle: {
            const ItemBundle* bundle = FindBundle(d.value);
            reward(bundle->Name, "Kamu mendapat " + bundle->Name + "!!", bundle->Icon);
            break;
        }
        case GiftType::Action: DoAction(d.value); break;
        case GiftType::DeveloperMode: Popup("Dev mode", "Berhasil Membuka Mode Developer."); break;
        case GiftType::UnlockFeature: Popup("Unlock Mission", "Berhasil Membuka Fitur"); break;
        case GiftType::UnlockMission: Popup("Unlock Mission", "Berhasil Membuka Misi"); break;
        case GiftType::CompleteGameplay: Popup("Complete Gameplay", "Semua Fitur & Misi Sudah Terbuka!"); break;
        case GiftType::Diamond: break;
    }
}

// A refused action shows its own text and skips the follow-up, so a success note cannot appear for
// a change that was not made. The follow-up may be empty.
void RedeemCodeMenu::RunSupport(griya::state::PlayerAction& action, const std::function<void()>& then) {
    const griya::state::ActionQuery q = griya::state::Try(action);
    if (!q) return Error(q.text());
    if (then) then();
}

void RedeemCodeMenu::DoAction(const std::string& keys) {
    size_t start = 0;
    for (;;) {
        const size_t comma = keys.find(',', start);
        // For "FixKavling_A,UnlockPenjagaWarung_1" the first comma is at 12, giving
        // "FixKavling_A", and start moves to 13. The next search finds no comma; the length is
        // then far too large, and substr cuts it at the end of the string, giving the last key. An
        // empty string still makes one pass, with an empty key.
        const std::string key = keys.substr(start, comma - start);
        // The built-in keys are recognised by containing the word, not by equality, because a
        // number or name follows it.
        const bool counter = key.find("UnlockPenjagaLoket") != std::string::npos;
        if (counter || key.find("UnlockPenjagaWarung") != std::string::npos) {
            const std::string number = Without(key, counter ? "UnlockPenjagaLoket_" : "UnlockPenjagaWarung_");
            const std::optional<int> index = engine::platform::ParseWholeNumber(number);
            griya::store::UnlockKeeperFromCode unlock;
            unlock.Counter = counter;
            // "UnlockPenjagaLoket_3" gives 3; text that is not a whole number gives -1, and the
            // action decides what to answer.
            unlock.Index = index.value_or(-1);
            RunSupport(unlock, [] {
                MenuManager::Popup(PopupMenuType::Text, "Terbuka",
                                   "Penjaga warung terbuka, buka ulang game untuk menyelesaikan aksi ini.");
            });
        } else if (key.find("FixKavling") != std::string::npos) {
            const std::string block = Without(key, "FixKavling_");
            // The answer comes through a callback, when this menu may be gone, so the callback
            // holds a Ref and tests it. The block name is captured by value because key lives only
            // for one pass of the loop.
            engine::Ref<RedeemCodeMenu> self(this);
            Confirm("Reset", "Reset kavling " + block + " kembali ke 1 kamar?", "Reset", [self, block] {
                if (!self) return;
                griya::store::ResetPlotFromCode reset;
                reset.Block = block;
                self->RunSupport(reset, [] { Relog("Relog game untuk memperbaiki data"); });
            });
        } else if (key.find("FixLaundry") != std::string::npos) {
            const std::string laundry = Without(key, "FixLaundry_");
            engine::Ref<RedeemCodeMenu> self(this);
            Confirm("Reset", "Reset laundry " + laundry + "?", "Reset", [self, laundry] {
                if (!self) return;
                griya::store::ResetLaundryFromCode reset;
                reset.Key = laundry;
                self->RunSupport(reset, [] { Relog("Relog game untuk memperbaiki data"); });
            });
        } else if (key.find("RemoveKavling") != std::string::npos) {
            const std::string block = Without(key, "RemoveKavling_");
            engine::Ref<RedeemCodeMenu> self(this);
            // As with the resets, nothing is removed unless the player confirms.
            Confirm("Hapus", "Hapus kavling " + block + "? Ini akan memperbaiki bug yang mungkin terjadi selanjutnya.",
                    "Hapus", [self, block] {
                        if (!self) return;
                        griya::store::RemovePlotFromCode remove;
                        remove.Block = block;
                        self->RunSupport(remove, [] { Relog("Relog game untuk meyelesaikan aksi ini"); });
                    });
        } else {
            // Other keys must equal an entry of Actions exactly. The first match runs and later
            // duplicates are passed over; an unknown key does nothing.
            for (const auto& a : Actions)
                if (a.Key == key) {
                    a.Action.Invoke("RedeemCodeMenu " + key);
                    break;
                }
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}
