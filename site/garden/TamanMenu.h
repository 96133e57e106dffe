#pragma once
// The garden menu: the seven slots of one garden, each a button showing the chosen item's
// icon (or the kind's empty icon, tinted). A slot's button swaps its item for one of that kind
// from the storage: one is taken from the picked storage slot, the replaced item (if any) goes
// back, the garden changes (and the site saves). Buttons of kinds the garden has no places
// for are hidden. A slot can be changed but not emptied.
#include <functional>
#include <string>

#include "core/ui/MenuController.h"
#include "engine/base/Color.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"
#include "site/garden/TamanItems.h"
#include "state/storage/Inventory.h"

class Taman;

class TamanMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::Button> FountainSlot, TreeSlot, BushSlot, FlowerSlot, BenchSlot, SwingSlot, TrashCanSlot;
    std::string DefaultTreeIcon, DefaultFountainIcon, DefaultFlowerIcon, DefaultBushIcon, DefaultBenchIcon,
        DefaultSwingIcon, DefaultTrashCanIcon;
    engine::Color EmptySlotIconColor{1.0f, 1.0f, 1.0f, 0.35f};
    engine::Color NormalSlotIconColor = engine::Color::White();
    engine::Ref<engine::ui::Button> CloseButton;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("FountainSlot", FountainSlot);
        v("TreeSlot", TreeSlot);
        v("BushSlot", BushSlot);
        v("FlowerSlot", FlowerSlot);
        v("BenchSlot", BenchSlot);
        v("SwingSlot", SwingSlot);
        v("TrashCanSlot", TrashCanSlot);
        v("DefaultTreeIcon", DefaultTreeIcon);
        v("DefaultFountainIcon", DefaultFountainIcon);
        v("DefaultFlowerIcon", DefaultFlowerIcon);
        v("DefaultBushIcon", DefaultBushIcon);
        v("DefaultBenchIcon", DefaultBenchIcon);
        v("DefaultSwingIcon", DefaultSwingIcon);
        v("DefaultTrashCanIcon", DefaultTrashCanIcon);
        v("EmptySlotIconColor", EmptySlotIconColor);
        v("NormalSlotIconColor", NormalSlotIconColor);
        v("CloseButton", CloseButton);
    }

    std::function<void()> OnClosed;
    engine::Ref<Taman> currentTaman;

    static TamanMenu* Main();
    void Awake() override;
    void Start() override;
    void OnBackgroundClosed(Solvane::UI::Menu&) override { Close(); }

    void Show(Taman* taman) { Show(taman, nullptr); }
    void Show(Taman* taman, std::function<void()> onClosed);
    void UpdateSlotVisuals();
    void ChangeTree();
    void ChangeFountain();
    void ChangeFlower();
    void ChangeBush();
    void ChangeBench();
    void ChangeSwing();
    void ChangeTrashCan();
    void Close();

    // Lists the storage's items of kind T; the picked one is planted (PlantGarden).
    template <class T>
    void PickAndPlant();
};
