#pragma once
// HUD buttons to the site's plots, one per block letter: a bought plot opens the plot menu,
// an unbought one starts its purchase. Labels read "Kavling A" or "Beli Kavling B".
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class KavlingShortcut : public engine::Behaviour {
public:
    std::vector<std::string> Blocks;
    std::vector<engine::Ref<engine::ui::Button>> Buttons;
    std::vector<engine::Ref<engine::ui::Text>> Labels;

    template <class V>
    void Visit(V& v) {
        v("Blocks", Blocks);
        v("Buttons", Buttons);
        v("Labels", Labels);
    }

    void Start() override;
    // Labels follow purchases made anywhere (popups, story steps).
    void Update() override { Refresh(); }
    void Refresh();
    void Open(const std::string& block);
};
