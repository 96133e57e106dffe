/*
 * Ties parallel lists of block letters, buttons and labels to the plots held by KavlingManager.
 * Start wires each button to Open with its block, and Refresh rewrites the labels. Both paths look
 * the plot up afresh by block, and a plot whose Data is set counts as bought.
 */
#include "site/menus/KavlingShortcut.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "site/menus/KavlingMenu.h"

GRIYA_COMPONENT(KavlingShortcut);

namespace {
Kavling* PlotOf(const std::string& block) {
    KavlingManager* manager = KavlingManager::Main();
    if (!manager) return nullptr;
    for (auto& plot : manager->Kavlings)
        if (plot && plot->Block == block) return plot.get();
    return nullptr;
}
}  // namespace

void KavlingShortcut::Start() {
    for (size_t i = 0; i < Buttons.size() && i < Blocks.size(); ++i) {
        if (!Buttons[i]) continue;
        // The listener outlives this loop, so it captures its own copy of the block.
        const std::string block = Blocks[i];
        Buttons[i]->onClick.AddListener(this, [this, block] { Open(block); });
    }
    Refresh();
}

void KavlingShortcut::Refresh() {
    for (size_t i = 0; i < Labels.size() && i < Blocks.size(); ++i) {
        if (!Labels[i]) continue;
        Kavling* plot = PlotOf(Blocks[i]);
        std::string text = (plot && plot->Data ? "Kavling " : "Beli Kavling ") + Blocks[i];
        // Refresh runs on each Update, so the text is assigned only when it differs.
        if (Labels[i]->text != text) Labels[i]->text = std::move(text);
    }
}

void KavlingShortcut::Open(const std::string& block) {
    Kavling* plot = PlotOf(block);
    KavlingManager* manager = KavlingManager::Main();
    if (!plot || !manager) return;
    if (plot->Data) {
        if (Instance::Has<KavlingMenu>())
            if (KavlingMenu* menu = Instance::Get<KavlingMenu>()) menu->Show(plot);
        return;
    }
    manager->UnlockKavling(plot);
}
