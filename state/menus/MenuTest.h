#pragma once
// A bare menu for trying menu wiring in a scene.
#include "core/ui/MenuController.h"

class MenuTest : public Solvane::UI::MenuController {
public:
    void Show();
    void Hide();
};
