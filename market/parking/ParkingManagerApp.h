#pragma once
// The tablet app of the parking area: build it, upgrade it (1,000,000 a level, up to 4), set
// the fee and collect what the leaving cars paid. The fee text is read whole as a 32-bit
// whole number; anything else is ignored.
#include <optional>
#include <string>

#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "market/tablet/TabletApp.h"

class ParkingBuilding;

class ParkingManagerApp : public TabletApp {
public:
    engine::Ref<ParkingBuilding> ParkingArea;
    engine::Ref<engine::GameObject> UnlockPanel, IncomePanel, MainPanel;
    engine::Ref<engine::ui::Text> TotalIncomeText, TotalUncollectedIncomeText, CurrentLevelText, CurrentVehicleCountText;
    engine::Ref<engine::ui::InputField> PriceField;
    engine::Ref<engine::ui::Button> TakeIncomeButton, UpgradeButton;

    template <class V>
    void Visit(V& v) {
        TabletApp::Visit(v);
        v("ParkingArea", ParkingArea);
        v("UnlockPanel", UnlockPanel);
        v("IncomePanel", IncomePanel);
        v("MainPanel", MainPanel);
        v("TotalIncomeText", TotalIncomeText);
        v("TotalUncollectedIncomeText", TotalUncollectedIncomeText);
        v("CurrentLevelText", CurrentLevelText);
        v("CurrentVehicleCountText", CurrentVehicleCountText);
        v("PriceField", PriceField);
        v("TakeIncomeButton", TakeIncomeButton);
        v("UpgradeButton", UpgradeButton);
    }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAppOpen() override { RefreshUI(); }
    void OnAppClose() override {}

    void RefreshUI();
    void TakeAllIncome();
    void ChangeParkingPrice(const std::string& value);
    void TryUpgrade();

    // The whole text as a 32-bit whole number (an optional sign, digits only), or none.
    static std::optional<int> ParseFee(const std::string& text);

private:
    engine::ListenerId incomeId_ = 0, vehicleId_ = 0;
    bool listening_ = false;
};
