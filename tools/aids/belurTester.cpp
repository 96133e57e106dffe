/*
 * Each frame turns a digit key press into a list index and activates that object alone, passing
 * over empty entries.
 */
#include "tools/aids/belurTester.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"

GRIYA_COMPONENT(belurTester);

void belurTester::Update() {
    for (size_t i = 0; i < Objects.size() && i < 9; ++i) {
        // Counts on consecutive digit key codes: index 3 gives the key 4.
        const auto key = static_cast<engine::Key>(static_cast<int>(engine::Key::Alpha1) + static_cast<int>(i));
        if (engine::Input::GetKeyDown(key)) Switch(static_cast<int>(i));
    }
}

void belurTester::Switch(int index) {
    for (size_t i = 0; i < Objects.size(); ++i)
        if (Objects[i]) Objects[i]->SetActive(static_cast<int>(i) == index);
}
