/*
 * Lists ready-made gift codes, each paired with the row that DecideGift reads for it. The codes
 * are already in the form NormalisedCode produces, upper-case letters and digits, so a player may
 * type them in either case.
 */
#include "store/codes/GiftSeeds.h"

namespace griya::store {

std::vector<std::pair<std::string, engine::platform::GiftCodeRow>> SeedCodes() {
    using Row = engine::platform::GiftCodeRow;
    // Arguments run type, value, count, copies, with numbers kept as text: "100000" for MODALAWAL
    // is parsed later. Users is left unset, so no seed is tied to a player.
    auto row = [](std::string type, std::optional<std::string> value, std::optional<std::string> count,
                  std::optional<std::string> copies) {
        Row r;
        r.Type = std::move(type);
        r.Value = std::move(value);
        r.Count = std::move(count);
        r.Copies = std::move(copies);
        return r;
    };
    // nullopt marks a field the type does not use; NoAds, for instance, needs neither value nor
    // count.
    return {
        {"GRIYABATIK", row("Skin", "Skin_Batik", std::nullopt, "500")},
        {"KASURGRATIS", row("Item", "Bed_Kayu", "2", "500")},
        {"MODALAWAL", row("Money", std::nullopt, "100000", "1000")},
        // Diamonds are not given by code: the game answers DMD00, and the code keeps its copies.
        {"BERLIAN10", row("Diamond", std::nullopt, "10", "10")},
        {"BEBASIKLAN", row("NoAds", std::nullopt, std::nullopt, "10")},
        {"PENGEMBANG", row("DeveloperMode", std::nullopt, std::nullopt, "5")},
        {"PAKETPEMULA", row("Bundle", "griya.bundle.kamar", std::nullopt, "200")},
        {"MOTORSPORT", row("Car", "Motor_Sport", std::nullopt, "200")},
        {"BUKAMISI", row("UnlockMission", "ST_Sambutan,ST_Halaman", std::nullopt, "50")},
        {"BUKATAMAN", row("UnlockFeature", "Garden", std::nullopt, "50")},
        {"TAMATKAN", row("CompleteGameplay", std::nullopt, std::nullopt, "5")},
        {"PERBAIKIA", row("Action", "FixKavling_A", std::nullopt, "20")},
    };
}

}  // namespace griya::store
