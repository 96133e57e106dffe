#pragma once
// The hub between the stall menu's recipe rows and the stalls. Only the stall the menu shows
// acts on a cook or serve request; the finish events refresh the rows and the close button.
#include <functional>
#include <string>

#include "engine/base/PerRun.h"

class BrokerWarung {
public:
    using NoMoney = std::function<void()>;
    // (recipe key, what to do when the player cannot pay)
    static inline engine::PerRunEvent<const std::string&, const NoMoney&> OnMasakMakanan;
    static inline engine::PerRunEvent<const std::string&> OnBeriMasakan;
    static inline engine::PerRunEvent<> OnSelesaiMasakMakanan;
    static inline engine::PerRunEvent<> OnMasakMakananNp;
    static inline engine::PerRunEvent<> OnUpdateMasakUI;
    // A cook request ended without cooking (refused for money, at the cap, wrong stall).
    static inline engine::PerRunEvent<> OnMasakMakananBatal;

    static void InvokeOnMasakMakanan(const std::string& recipe, const NoMoney& onNoMoney) {
        OnMasakMakanan.Invoke(recipe, onNoMoney);
    }
    static void InvokeOnBeriMasakan(const std::string& recipe) { OnBeriMasakan.Invoke(recipe); }
    static void InvokeOnSelesaiMasakMakanan() { OnSelesaiMasakMakanan.Invoke(); }
    static void InvokeOnMasakMakananNp() { OnMasakMakananNp.Invoke(); }
    static void InvokeOnUpdateMasakUI() { OnUpdateMasakUI.Invoke(); }
    static void InvokeOnMasakMakananBatal() { OnMasakMakananBatal.Invoke(); }
};
