/*
 * Keeps two kinds of label in step with their wallets: each finds its text component at start,
 * subscribes to balance changes and shows the current balance. The wallets must exist by then,
 * since subscribing throws without one.
 */
#include "state/currency/MoneyText.h"

#include "core/core/InGameCurrencyExtension.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "state/currency/Diamond.h"
#include "state/currency/Money.h"

GRIYA_COMPONENT(MoneyText);
GRIYA_COMPONENT(DiamondText);

using Solvane::Core::Extensions::InGameCurrencyExtension;

void MoneyText::Start() {
    text = gameObject().GetComponent<engine::ui::Text>();
    engine::Ref<MoneyText> self(this);
    Money::OnChanged([self](int64_t v) {
        // The reference is tested so a late event cannot reach a destroyed label.
        if (self) self->Show(v);
    }, this);
    // Events come only with changes, so the first value has to be shown by hand.
    Show(static_cast<int64_t>(Money::Main()));
}

void MoneyText::Show(int64_t balance) {
    if (!text) return;
    text->text = Format == MoneyFormat::Short ? InGameCurrencyExtension::ToShortMoney(balance)
                                              : InGameCurrencyExtension::ToMoney(balance);
}

void DiamondText::Start() {
    text = gameObject().GetComponent<engine::ui::Text>();
    engine::Ref<DiamondText> self(this);
    Diamond::OnChanged([self](int64_t v) {
        if (self) self->Show(v);
    }, this);
    Show(static_cast<int64_t>(Diamond::Main()));
}

void DiamondText::Show(int64_t balance) {
    // Without a text component the label does nothing.
    if (text) text->text = InGameCurrencyExtension::Grouped(balance);
}
