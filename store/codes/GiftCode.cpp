/*
 * Turns one gift code row into a decision: refused with a text, ignored, or granted with type,
 * value and count. DecideGift first checks the player list, then resolves the type by name or
 * number, then applies the rules of that type. It changes no record, which lets RedeemGift ask it
 * again just before applying the grant. NormalisedCode stands ahead of this and settles which
 * typed texts count as codes at all.
 */
#include "store/codes/GiftCode.h"

#include <algorithm>
#include <cctype>

#include "engine/content/Definitions.h"
#include "state/data/UserData.h"
#include "state/items/InventoryItem.h"
#include "store/bundles/ItemBundle.h"
#include "world/skins/PlayerSkin.h"
#include "world/vehicle/CarSkin.h"

namespace griya::store {

namespace {

// The position of a name is its GiftType value, so this order must follow the enum: "Car" stands
// at 7 and GiftType::Car is 7. A type added to one must be added at the same place in the other.
constexpr const char* kTypeNames[] = {
    "Skin", "Item",          "Money",         "Diamond",          "NoAds", "DeveloperMode", "Bundle",
    "Car",  "UnlockMission", "UnlockFeature", "CompleteGameplay", "Action"};
constexpr int kTypeCount = static_cast<int>(std::size(kTypeNames));

bool Holds(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// Whether `text` is an optionally signed run of digits (a type given by number).
bool LooksNumeric(const std::string& text) {
    // A sign alone is not a number: for "-" i is 1, equal to the size, and the answer is false.
    // The empty text fails the same test with i at 0.
    size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (i >= text.size()) return false;
    return std::all_of(text.begin() + static_cast<long>(i), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Sets only the error; kind is Refused and record is false by the defaults of GiftDecision.
GiftDecision Refuse(std::string error) {
    GiftDecision d;
    d.error = std::move(error);
    return d;
}

}  // namespace

const char* GiftTypeName(GiftType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kTypeCount ? kTypeNames[i] : "";
}

// The match is exact, case included: "car" finds nothing.
std::optional<GiftType> GiftTypeNamed(const std::string& name) {
    for (int i = 0; i < kTypeCount; ++i)
        if (name == kTypeNames[i]) return static_cast<GiftType>(i);
    return std::nullopt;
}

// Nothing is trimmed or dropped; one character outside the set rejects the whole text. "ab_1"
// becomes "AB_1", while "ab 1" gives none. The limit of 32 counts bytes.
std::optional<std::string> NormalisedCode(const std::string& typed) {
    if (typed.empty() || typed.size() > 32) return std::nullopt;
    std::string code;
    for (char c : typed) {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF, which a plain char can hold for non-ASCII bytes.
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-')) return std::nullopt;
        code += u;
    }
    return code;
}

std::string giftText::Developer(const char* code) {
    return std::string("Terjadi Kesalahan. Hubungi Developer (Kode:") + code + ")";
}

GiftDecision DecideGift(const engine::platform::GiftCodeRow& row, const std::string& userId,
                        const Solvane::Data::UserData* user) {
    // A row without Users is open to everyone. With Users present the id must equal one of the
    // comma-separated parts, so an empty Users text matches only an empty id.
    if (row.Users) {
        // Compared as written: "AB12CD, XY34ZW" allows AB12CD and " XY34ZW", not XY34ZW.
        bool listed = false;
        size_t start = 0;
        const std::string& users = *row.Users;
        for (;;) {
            const size_t comma = users.find(',', start);
            listed = listed || users.substr(start, comma - start) == userId;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (!listed) return Refuse(giftText::kNotForYou);
    }
    if (!row.Type) return Refuse(giftText::Developer("TYP00"));
    std::optional<GiftType> type = GiftTypeNamed(*row.Type);
    if (!type) {
        // Text that is neither a name nor a number is an error the player sees, whereas a number
        // outside 0 to 11 is ignored without a text. "7" becomes Car, "12" and "-1" are ignored,
        // "Cars" is refused with TYP01.
        if (!LooksNumeric(*row.Type)) return Refuse(giftText::Developer("TYP01"));
        const std::optional<int> n = engine::platform::ParseWholeNumber(*row.Type);
        if (!n || *n < 0 || *n >= kTypeCount) {
            GiftDecision ignored;
            ignored.kind = GiftDecision::Kind::Ignored;
            return ignored;
        }
        type = static_cast<GiftType>(*n);
    }

    GiftDecision d;
    d.type = *type;
    // An absent Value becomes the text "null", which is not empty: it passes the VAL00 checks
    // below and goes on to the lookup by key. Only a Value present but empty gives VAL00.
    d.value = row.Value.value_or("null");
    // An absent Count stays at -1 and an unreadable one becomes 0, so the single test `count <= 0`
    // refuses both for the types that need an amount.
    if (row.Count) d.count = engine::platform::ParseWholeNumber(*row.Count).value_or(0);
    const std::string vl00 = giftText::Developer("VAL00");
    const std::string amt00 = giftText::Developer("AMT00");

    switch (d.type) {
        case GiftType::Skin: {
            if (d.value.empty()) return Refuse(vl00);
            const PlayerSkin* skin = engine::content::Definitions<PlayerSkin>::Shared().Find(d.value);
            if (!skin) return Refuse(giftText::Developer("SKN00"));
            // With a null `user` the ownership test is skipped and the skin counts as not owned;
            // Car and NoAds work the same way.
            if (user && Holds(user->OwnedSkins, skin->Key)) return Refuse("Kamu sudah mempunyai skin " + skin->Name);
            d.record = true;
            break;
        }
        case GiftType::Item:
            if (d.value.empty()) return Refuse(vl00);
            if (d.count <= 0) return Refuse(amt00);
            if (!FindItemDefinition(d.value)) return Refuse(giftText::Developer("ITM00"));
            d.record = true;
            break;
        case GiftType::Money:
            if (d.count <= 0) return Refuse(amt00);
            d.record = true;
            break;
        // Both paths refuse: a count of 10 gets DMD00, and a missing or non-positive one gets
        // AMT00.
        case GiftType::Diamond:
            if (d.count <= 0) return Refuse(amt00);
            return Refuse("Terjadi kesalahan teknis. Hubungi Developer (Kode:DMD00)");
        case GiftType::NoAds:
            if (user && user->IsPremiumUser) return Refuse("Tidak dapat memproses kode, kamu sudah premium!");
            d.record = true;
            break;
        case GiftType::DeveloperMode: d.record = true; break;
        case GiftType::Bundle:
            if (d.value.empty()) return Refuse(vl00);
            if (!FindBundle(d.value)) return Refuse(giftText::Developer("BDL00"));
            d.record = true;
            break;
        case GiftType::Car: {
            if (d.value.empty()) return Refuse(vl00);
            const CarSkin* car = engine::content::Definitions<CarSkin>::Shared().Find(d.value);
            if (!car) return Refuse(giftText::Developer("CAR00"));
            if (user && Holds(user->OwnedCars, car->Key)) return Refuse("Kamu sudah mempunyai " + car->Name);
            d.record = true;
            break;
        }
        // These four check neither value nor count and leave `record` false.
        case GiftType::UnlockMission:
        case GiftType::UnlockFeature:
        case GiftType::CompleteGameplay:
        case GiftType::Action: break;
    }
    // Set last, so only a row that passed every check of its type leaves the default Refused.
    d.kind = GiftDecision::Kind::Granted;
    return d;
}

}  // namespace griya::store
