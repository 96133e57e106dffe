#pragma once
// What a gift code grants, decided on the main thread from the one row read for it. A code
// the player may type is 1 to 32 of A-Z, 0-9, "_" and "-" once upper-cased; only that row is
// read. A refusal carries its error text and uses nothing; a grant is applied only after the
// code's use was committed (RedeemGift), and an unknown type number is silently ignored.
#include <optional>
#include <string>

#include "engine/platform/OnlineDatabase.h"

namespace Solvane::Data {
class UserData;
}

namespace griya::store {

enum class GiftType {
    Skin = 0,
    Item = 1,
    Money = 2,
    Diamond = 3,
    NoAds = 4,
    DeveloperMode = 5,
    Bundle = 6,
    Car = 7,
    UnlockMission = 8,
    UnlockFeature = 9,
    CompleteGameplay = 10,
    Action = 11
};
const char* GiftTypeName(GiftType type);
std::optional<GiftType> GiftTypeNamed(const std::string& name);

// The typed text upper-cased, or none when it is no code a player can be given.
std::optional<std::string> NormalisedCode(const std::string& typed);

struct GiftDecision {
    enum class Kind { Refused, Ignored, Granted };
    Kind kind = Kind::Refused;
    std::string error;  // when refused
    GiftType type = GiftType::Skin;
    std::string value;    // "Value" ("null" when absent)
    int count = -1;       // "Count" (-1 absent, 0 not a whole number)
    bool record = false;  // kept in OtherData.ClaimedCodes
};

// The decision for `row` (the code's values) and the player `userId` with `user`'s record.
GiftDecision DecideGift(const engine::platform::GiftCodeRow& row, const std::string& userId,
                        const Solvane::Data::UserData* user);

// The texts a player reads.
namespace giftText {
inline const char* kOffline = "Tidak Dapat Terhubung Ke Internet!!";
inline const char* kInvalid = "Kode Tidak Valid";
inline const char* kGreedy = "Kamu sudah mengambil kode ini, jangan serakah ya!!";
inline const char* kConnection = "Terjadi Kesalahan Teknis. Hubungi Developer (Kode:CON00)";
inline const char* kNotFound = "Kode Tidak Ditemukan!!";
inline const char* kNotForYou = "Kode ini bukan untuk kamu! :(";
std::string Developer(const char* code);  // "Terjadi Kesalahan. Hubungi Developer (Kode:...)"
}  // namespace giftText

}  // namespace griya::store
