#pragma once
// A radial option menu: up to one option per slot of OptionsList, option 0 at the top and
// the others counter-clockwise around the centre.
#include <functional>
#include <string>
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Text.h"

class WheelMenu : public Solvane::UI::MenuController {
public:
    struct WheelOption {
        std::string Icon;  // sprite key
        std::function<void()> OnSelected;
    };
    static constexpr float kRadius = 225.0f;

    engine::Ref<engine::GameObject> Wheel;
    engine::Ref<engine::Transform> OptionsList;
    engine::Ref<engine::ui::Text> TitleText;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Wheel", Wheel);
        v("OptionsList", OptionsList);
        v("TitleText", TitleText);
    }

    void Awake() override;
    void Show(const std::string& Title, const std::vector<WheelOption>& Options);
    void Close();
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;
    // Where option i of n stands, relative to the centre.
    static engine::Vec2 OptionPosition(int i, int n);
};
