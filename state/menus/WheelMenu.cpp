/*
 * Lays options out in a circle on slots that already exist under OptionsList and shows the wheel.
 * Each Show rebinds the slots' clicks, icons and positions; a click runs the option's action and
 * then closes the menu.
 */
#include "state/menus/WheelMenu.h"

#include <cmath>

#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

GRIYA_COMPONENT(WheelMenu);

void WheelMenu::Awake() { Instance::Set(this); }

engine::Vec2 WheelMenu::OptionPosition(int i, int n) {
    // Option 1 of 4 turns a quarter circle and lands at (-225, 0), left of the centre. The test on
    // n avoids dividing by zero.
    const float turn = n > 0 ? 2.0f * 3.14159265358979f * static_cast<float>(i) / static_cast<float>(n) : 0.0f;
    // Up turned counter-clockwise by the angle.
    return {-std::sin(turn) * kRadius, std::cos(turn) * kRadius};
}

void WheelMenu::Show(const std::string& Title, const std::vector<WheelOption>& Options) {
    const int n = static_cast<int>(Options.size());
    engine::Log::Info(std::to_string(n));
    if (TitleText) TitleText->SetText(Title);
    if (OptionsList) {
        for (int i = 0; i < OptionsList->childCount(); ++i) {
            engine::GameObject& slot = OptionsList->GetChild(i)->gameObject();
            // Slots beyond the options are hidden; options beyond the slots are not shown.
            if (i >= n) {
                slot.SetActive(false);
                continue;
            }
            slot.SetActive(true);
            if (auto* button = slot.GetComponent<engine::ui::Button>()) {
                // Slots are reused between calls, so without this a click would also run the
                // action of an earlier Show.
                button->onClick.RemoveAllListeners();
                // Copied into the listener because the caller's Options may be gone by the time of
                // the click.
                auto selected = Options[i].OnSelected;
                button->onClick.AddListener(this, [this, selected] {
                    if (selected) selected();
                    Close();
                });
            }
            if (slot.transform().childCount() > 0)
                if (auto* icon = slot.transform().GetChild(0)->gameObject().GetComponent<engine::ui::Image>())
                    icon->sprite = Options[i].Icon;
            if (auto* rect = slot.GetComponent<engine::ui::RectTransform>()) rect->anchoredPosition = OptionPosition(i, n);
        }
    }
    ShowMenu(Wheel.get());
}

void WheelMenu::Close() {
    HideMenu(Wheel.get());
}

void WheelMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }
