#pragma once
// The HUD's buttons to the catalogue shops (each opens its shop by its menu name) and to the
// store.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/ui/Button.h"

class StoreHudButtons : public engine::Behaviour {
public:
    struct ShopButton {
        engine::Ref<engine::ui::Button> Button;
        std::string Menu;
        template <class V>
        void Visit(V& v) {
            v("Button", Button);
            v("Menu", Menu);
        }
    };
    std::vector<ShopButton> Shops;
    engine::Ref<engine::ui::Button> StoreButton;

    template <class V>
    void Visit(V& v) {
        v("Shops", Shops);
        v("StoreButton", StoreButton);
    }

    void Start() override;
};
