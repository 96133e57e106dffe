#pragma once
// Save record "User": the player's identity and owned cosmetics.
#include <string>
#include <vector>

#include "core/data/BaseData.h"
#include "engine/base/Event.h"

namespace Solvane::Data {

class UserData : public BaseData, public IGooglePlayGameData, public IInstancedData {
public:
    struct BundlePurchaseData {
        std::string bundleKey;
        int purchaseCount = 0;

        template <class V>
        void Visit(V& v) {
            v("bundleKey", bundleKey);
            v("purchaseCount", purchaseCount);
        }
    };

    std::string PlayerName = "Rekto";
    std::vector<std::string> OwnedSkins = {"Default"};
    std::vector<std::string> OwnedCars = {"Default"};
    std::vector<std::string> OwnedEmotes;
    std::vector<BundlePurchaseData> PurchasedBundles;
    std::string CurrentSkin = "Default";
    std::string CurrentCar = "Default";
    bool IsPremiumUser = false;
    std::string UniqueID;

    // Raised with the current name at every save of this record, before the text is stored.
    engine::Event<const std::string&> OnPlayerNameChanged;

    UserData();
    // The loaded nickname gets the cleaning a typed one gets (state/data/Nickname.h).
    void OnLoaded() override;

    template <class V>
    void Visit(V& v) {
        v("PlayerName", PlayerName);
        v("OwnedSkins", OwnedSkins);
        v("OwnedCars", OwnedCars);
        v("OwnedEmotes", OwnedEmotes);
        v("PurchasedBundles", PurchasedBundles);
        v("CurrentSkin", CurrentSkin);
        v("CurrentCar", CurrentCar);
        v("IsPremiumUser", IsPremiumUser);
        v("UniqueID", UniqueID);
    }
};

}  // namespace Solvane::Data
