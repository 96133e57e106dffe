/*
 * Applies what a gift code grants to the player's records, and runs the repairs a code can make on
 * the site record. Each action has two halves: Query looks up the records and refuses with a popup
 * when something is missing, and Execute then dereferences the same lookups without checking, so
 * it must run only after Query has allowed it. RedeemGift hands its fields back to DecideGift, so
 * the rules for a grant stay in one place. The site actions share SiteRecord and SaveSiteRecord,
 * which have to agree on who holds the record.
 */
#include "store/codes/GiftActions.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "core/missions/MissionData.h"
#include "core/missions/MissionManager.h"
#include "engine/base/Runtime.h"
#include "site/data/KavlingData.h"
#include "site/kavling/KavlingManager.h"
#include "state/currency/Income.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "state/items/InventoryItem.h"
#include "state/storage/Inventory.h"
#include "store/bundles/ItemBundle.h"
#include "store/codes/GiftCode.h"
#include "story/missions/GameMissionController.h"

using griya::state::ActionQuery;
using griya::state::Refusal;
using Solvane::Data::MissionData;
using Solvane::Data::OtherData;
using Solvane::Data::UserData;

namespace griya::store {

namespace {

// Cuts at each comma and trims nothing. "ST_Sambutan,ST_Halaman" has its comma at 11, so the first
// part is 11 characters long and the next search starts at 12. On the last part `comma` is npos
// and substr clamps the length to the end of the text. An empty text gives one empty part, never
// an empty list.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// Appends what is new, keeping the first of each.
void AddUnique(std::vector<std::string>& list, const std::vector<std::string>& more) {
    for (const auto& m : more)
        if (std::find(list.begin(), list.end(), m) == list.end()) list.push_back(m);
    // The second pass is for duplicates that were in the list before the call: {A, A} with {B, A}
    // becomes {A, A, B} above and {A, B} here. Order is kept, and an empty `more` still cleans the
    // list.
    std::vector<std::string> kept;
    for (const auto& s : list)
        if (std::find(kept.begin(), kept.end(), s) == kept.end()) kept.push_back(s);
    list = std::move(kept);
}

// Puts the text in a popup titled "Error", so the player reads the same wording whether the code
// was refused at first or only when the action ran.
ActionQuery ErrorRefusal(const std::string& text) {
    Solvane::UI::PopupDef popup;
    popup.title = "Error";
    popup.text = text;
    return ActionQuery::Refuse(Refusal::Unavailable, popup);
}

}  // namespace

// The manager's record comes first because it is the one in use while a site manager exists; the
// filed one serves when there is no manager or it holds no data.
KavlingData* SiteRecord() {
    if (KavlingManager* m = KavlingManager::Main(); m && m->Data) return m->Data;
    return Instance::Find<KavlingData>();
}

// Compares addresses, not contents: the manager saves only the very object it holds, and any other
// record saves itself.
void SaveSiteRecord(KavlingData& data) {
    KavlingManager* m = KavlingManager::Main();
    if (m && m->Data == &data) m->SaveData();
    else data.Save();
}

// ---------------------------------------------------------------- RedeemGift

ActionQuery RedeemGift::Query() const {
    // Type must be a name here, since GiftTypeNamed knows no numbers: "Car" passes, "7" is refused
    // with TYP01. DecideGift therefore never reaches its Ignored answer from this call.
    const std::optional<GiftType> type = GiftTypeNamed(Type);
    if (!type) return ErrorRefusal(giftText::Developer("TYP01"));
    if (!Instance::Find<OtherData>() || !Instance::Find<UserData>() || !Instance::Find<MissionData>())
        return ActionQuery::Refuse(Refusal::Unavailable, std::string("the player's records are not loaded"));
    // The answer came from another thread of time: what the player owns is asked again now.
    engine::platform::GiftCodeRow row;
    // Users stays unset in this row, so DecideGift skips the player list and the empty user id
    // passed below is never compared.
    row.Type = Type;
    row.Value = Value;
    row.Count = std::to_string(Count);
    const GiftDecision now = DecideGift(row, "", Instance::Find<UserData>());
    if (now.kind != GiftDecision::Kind::Granted) return ErrorRefusal(now.error);
    // DecideGift proves that the item is defined, not that there is a storage to put it in;
    // Execute adds to the storage without asking again.
    if (*type == GiftType::Item && !Inventory::Main()) return ErrorRefusal(giftText::Developer("ITM00"));
    return ActionQuery::Allowed();
}

void RedeemGift::Execute() {
    const GiftType type = *GiftTypeNamed(Type);
    auto* other = Instance::Find<OtherData>();
    auto* user = Instance::Find<UserData>();
    auto* missions = Instance::Find<MissionData>();
    // Money is paid here and not in the switch, where it falls through to the default together
    // with the types that have nothing more to apply.
    if (type == GiftType::Money) griya::state::EarnMoney(Count);
    if (Record) {
        other->ClaimedCodes.push_back(Code);
        other->Save();
    }
    switch (type) {
        case GiftType::Item:
            if (Count > 0) Inventory::Add(*FindItemDefinition(Value), Count, nullptr);
            break;
        // Uses the grant without payment or callbacks. The pointer is not tested because Query has
        // just found the bundle through DecideGift.
        case GiftType::Bundle: FindBundle(Value)->PurchaseImmediate(); break;
        case GiftType::NoAds:
            user->IsPremiumUser = true;
            user->Save();
            break;
        case GiftType::Skin:
            user->OwnedSkins.push_back(Value);
            user->Save();
            break;
        case GiftType::Car:
            user->OwnedCars.push_back(Value);
            user->Save();
            break;
        case GiftType::DeveloperMode:
            other->IsBetaTester = true;
            other->Save();
            // The flag is saved first; the hook may be empty when no tool has filled it, and then
            // the saved flag is the whole effect.
            if (auto& toggle = DeveloperModeSwitch.Get()) toggle(true);
            break;
        case GiftType::UnlockFeature: {
            // Controllers present in the scene are told of each name at once, while the saved list
            // carries the unlock when no controller exists. "Garden" alone gives one name, tried
            // on every controller found.
            const auto names = Split(Value);
            for (auto* controller :
                 engine::Runtime::Current().FindObjectsOfType<Solvane::Gameplay::Missions::GameMissionController>())
                for (const auto& name : names) controller->TryUnlock(name, false);
            AddUnique(other->UnlockedFeatures, names);
            other->Save();
            break;
        }
        case GiftType::UnlockMission:
            for (const auto& key : Split(Value)) missions->ClaimedMissions.push_back(key);
            missions->Save();
            break;
        case GiftType::CompleteGameplay: {
            AddUnique(other->UnlockedFeatures, OtherData::AllFeatures);
            other->Save();
            // The mission keys come from the mission manager's references. Without a manager
            // `keys` stays empty: the features are still unlocked and no mission is added.
            std::vector<std::string> keys;
            if (auto* tracker = Instance::Find<Solvane::Gameplay::Missions::MissionManager>())
                for (const auto& [key, info] : tracker->References) keys.push_back(key);
            AddUnique(missions->ClaimedMissions, keys);
            missions->Save();
            break;
        }
        default: break;
    }
}

GRIYA_ACTION(RedeemGift);

// ---------------------------------------------------------------- site support actions

namespace {
const char* kBadTarget = "Terjadi Kesalahan. Hubungi Developer (Kode:ACT00)";
}

// Index counts from 0 in the list that Counter selects. With two Loket records 0 and 1 pass and 2
// is refused; an empty list refuses every index. Execute indexes the vector directly and depends
// on this range check.
ActionQuery UnlockKeeperFromCode::Query() const {
    KavlingData* data = SiteRecord();
    if (!data) return ErrorRefusal(kBadTarget);
    const size_t n = Counter ? data->Loket.size() : data->Warung.size();
    if (Index < 0 || static_cast<size_t>(Index) >= n) return ErrorRefusal(kBadTarget);
    return ActionQuery::Allowed();
}

void UnlockKeeperFromCode::Execute() {
    KavlingData& data = *SiteRecord();
    const auto i = static_cast<size_t>(Index);
    if (Counter) data.Loket[i].PenjagaLoketUnlocked = true;
    else data.Warung[i].PenjagaWarungUnlocked = true;
    SaveSiteRecord(data);
}

GRIYA_ACTION(UnlockKeeperFromCode);

// Only the site record is required. A Block without a plot is allowed, because Execute then makes
// one.
ActionQuery ResetPlotFromCode::Query() const {
    return SiteRecord() ? ActionQuery::Allowed() : ErrorRefusal(kBadTarget);
}

void ResetPlotFromCode::Execute() {
    KavlingData& data = *SiteRecord();
    auto it = std::find_if(data.Kavlings.begin(), data.Kavlings.end(),
                           [this](const KavlingDataInfo& k) { return k.Block == Block; });
    if (it != data.Kavlings.end()) {
        // One default-constructed room replaces all the rooms of the first plot with this Block;
        // the other fields of that plot keep their values.
        it->Kosts = std::vector<KostData>(1);
    } else {
        KavlingDataInfo plot;
        plot.Block = Block;
        plot.Kosts = std::vector<KostData>(1);
        data.Kavlings.push_back(std::move(plot));
    }
    SaveSiteRecord(data);
}

GRIYA_ACTION(ResetPlotFromCode);

ActionQuery ResetLaundryFromCode::Query() const {
    return SiteRecord() ? ActionQuery::Allowed() : ErrorRefusal(kBadTarget);
}

void ResetLaundryFromCode::Execute() {
    KavlingData& data = *SiteRecord();
    auto it =
        std::find_if(data.Laundry.begin(), data.Laundry.end(), [this](const LaundryData& l) { return l.Key == Key; });
    if (it != data.Laundry.end()) {
        // Only the machine list is replaced, so an existing laundry keeps its Opened state. Opened
        // is set to true only for the laundry created below.
        it->Machines = {"Laundry_Machine_Default"};
    } else {
        LaundryData laundry;
        laundry.Key = Key;
        laundry.Opened = true;
        laundry.Machines = {"Laundry_Machine_Default"};
        data.Laundry.push_back(std::move(laundry));
    }
    SaveSiteRecord(data);
}

GRIYA_ACTION(ResetLaundryFromCode);

ActionQuery RemovePlotFromCode::Query() const {
    return SiteRecord() ? ActionQuery::Allowed() : ErrorRefusal(kBadTarget);
}

void RemovePlotFromCode::Execute() {
    KavlingData& data = *SiteRecord();
    // A Block that matches nothing leaves the list as it was, and the action still succeeds and
    // saves.
    std::erase_if(data.Kavlings, [this](const KavlingDataInfo& k) { return k.Block == Block; });
    SaveSiteRecord(data);
}

GRIYA_ACTION(RemovePlotFromCode);

}  // namespace griya::store
