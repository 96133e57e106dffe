/*
 * Runs one price question at a time: Show stores the two callbacks and opens the panel, slider
 * changes refresh the money text, and Confirm or Cancel closes the panel and reports through the
 * matching callback. Both ways out empty the stored pair before calling out, so a single question
 * gets a single answer.
 */
#include "market/renter/PasarKiosRentPriceMenu.h"

#include <cmath>

#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(PasarKiosRentPriceMenu);

void PasarKiosRentPriceMenu::Awake() {
    Instance::Set(this);
    if (auto* s = PriceSlider.get()) s->onValueChanged.AddListener(this, [this](float) { RefreshPriceValue(); });
}

int PasarKiosRentPriceMenu::Price() const {
    auto* s = PriceSlider.get();
    // Rounds up, so a slider at 750000.2 reads as 750001; without a slider the price is 0.
    return s ? static_cast<int>(std::ceil(s->value())) : 0;
}

void PasarKiosRentPriceMenu::Show(int rentDay, const std::string& brand, std::function<void(int)> onConfirmed,
                                  std::function<void()> onCancelled) {
    if (auto* t = InfoText.get()) t->SetText("Atur harga sewa untuk " + brand + " selama " + std::to_string(rentDay) + " hari");
    OnConfirmed = std::move(onConfirmed);
    OnCancelled = std::move(onCancelled);
    Active = true;
    RefreshPriceValue();
    if (auto* m = Menu.get()) m->SetActive(true);
    if (auto* mm = Solvane::UI::MenuManager::Main()) mm->OnMenuShowed(this);
}

void PasarKiosRentPriceMenu::RefreshPriceValue() {
    if (auto* t = PriceValue.get()) t->SetText(Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(static_cast<int32_t>(Price())));
}

void PasarKiosRentPriceMenu::Confirm() {
    // Moved to a local and cleared first, because the callback may call Show again and fill the
    // members with the next question's callbacks.
    auto confirmed = std::move(OnConfirmed);
    OnConfirmed = nullptr;
    OnCancelled = nullptr;
    // Read before Close and the callback, so nothing they do to the slider can change the
    // confirmed price.
    const int price = Price();
    Close();
    if (confirmed) confirmed(price);
}

void PasarKiosRentPriceMenu::Cancel() {
    auto cancelled = std::move(OnCancelled);
    OnCancelled = nullptr;
    OnConfirmed = nullptr;
    Close();
    if (cancelled) cancelled();
}

void PasarKiosRentPriceMenu::Close() {
    Active = false;
    if (auto* m = Menu.get()) m->SetActive(false);
    if (auto* mm = Solvane::UI::MenuManager::Main()) mm->OnMenuClosed(this);
}
