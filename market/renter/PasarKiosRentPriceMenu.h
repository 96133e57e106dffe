#pragma once
// The rent price slider a renter's negotiation opens: "Atur harga sewa untuk {brand} selama
// {days} hari", the price as money text, confirm or cancel. Filed in Instance.
#include <functional>
#include <string>

#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class PasarKiosRentPriceMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::Slider> PriceSlider;
    engine::Ref<engine::ui::Text> PriceValue;
    engine::Ref<engine::ui::Text> InfoText;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("PriceSlider", PriceSlider);
        v("PriceValue", PriceValue);
        v("InfoText", InfoText);
    }

    std::function<void(int)> OnConfirmed;
    std::function<void()> OnCancelled;

    void Awake() override;
    void Show(int rentDay, const std::string& brand, std::function<void(int)> onConfirmed, std::function<void()> onCancelled);
    void Confirm();
    void Cancel();
    void Close();
    void RefreshPriceValue();
    // The slider value rounded up to a whole number.
    int Price() const;
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override { (void)panel, Cancel(); }
};
