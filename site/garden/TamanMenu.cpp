/*
 * Drives the garden menu from opening to planting. Show stores the garden and the close callback,
 * paints the slots and hides the buttons of kinds the garden has no places for. A slot button
 * leads through its Change method to PickAndPlant, which opens the storage filtered to one item
 * type and turns the click into a PlantGarden action that names the garden by key. When the action
 * succeeds, the slots are repainted from currentTaman, the garden that all these steps share.
 */
#include "site/garden/TamanMenu.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "site/actions/SiteActions.h"
#include "site/garden/Taman.h"
#include "site/menus/SitePopups.h"
#include "state/actions/Actions.h"

GRIYA_COMPONENT(TamanMenu);

namespace {

// The icon is the Image on the button's first child. A null button, a button without children or a
// child without an Image gives null, which UpdateSlotVisuals skips.
engine::ui::Image* SlotImage(engine::ui::Button* slot) {
    if (!slot || slot->transform().childCount() == 0) return nullptr;
    return slot->transform().GetChild(0)->gameObject().GetComponent<engine::ui::Image>();
}

}  // namespace

TamanMenu* TamanMenu::Main() { return Instance::Find<TamanMenu>(); }

void TamanMenu::Awake() { Instance::Set(this); }

void TamanMenu::Start() {
    griya::site::ListWithMenuManager(this);
    const std::pair<engine::ui::Button*, void (TamanMenu::*)()> slots[] = {
        {TreeSlot.get(), &TamanMenu::ChangeTree},     {FountainSlot.get(), &TamanMenu::ChangeFountain},
        {FlowerSlot.get(), &TamanMenu::ChangeFlower}, {BushSlot.get(), &TamanMenu::ChangeBush},
        {BenchSlot.get(), &TamanMenu::ChangeBench},   {SwingSlot.get(), &TamanMenu::ChangeSwing},
        {TrashCanSlot.get(), &TamanMenu::ChangeTrashCan},
    };
    // The lambda copies the member pointer as fn because the table is local to Start and is gone
    // by the time a button is clicked.
    for (const auto& [button, change] : slots)
        if (button) button->onClick.AddListener(this, [this, fn = change] { (this->*fn)(); });
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
}

void TamanMenu::Show(Taman* taman, std::function<void()> onClosed) {
    OnClosed = std::move(onClosed);
    currentTaman = engine::Ref<Taman>(taman);
    ShowMenu(Menu.get());
    UpdateSlotVisuals();
    if (!taman) return;
    const std::pair<engine::ui::Button*, bool> shown[] = {
        {TreeSlot.get(), taman->HasTree()},   {FountainSlot.get(), taman->HasFountain()},
        {FlowerSlot.get(), taman->HasFlower()}, {BushSlot.get(), taman->HasBush()},
        {BenchSlot.get(), taman->HasBench()}, {SwingSlot.get(), taman->HasSwings()},
        {TrashCanSlot.get(), taman->HasTrashCan()},
    };
    // SetActive runs for both outcomes, so a button hidden for one garden comes back for the next
    // garden that has the kind.
    for (const auto& [button, on] : shown)
        if (button) button->gameObject().SetActive(on);
}

void TamanMenu::UpdateSlotVisuals() {
    Taman* t = currentTaman.get();
    if (!t) return;
    const std::tuple<engine::ui::Button*, const TamanItem*, const std::string*> slots[] = {
        {TreeSlot.get(), t->Tree, &DefaultTreeIcon},         {FountainSlot.get(), t->Fountain, &DefaultFountainIcon},
        {FlowerSlot.get(), t->Flower, &DefaultFlowerIcon},   {BushSlot.get(), t->Bush, &DefaultBushIcon},
        {BenchSlot.get(), t->Bench, &DefaultBenchIcon},      {SwingSlot.get(), t->Swing, &DefaultSwingIcon},
        {TrashCanSlot.get(), t->TrashCan, &DefaultTrashCanIcon},
    };
    for (const auto& [button, item, empty] : slots) {
        engine::ui::Image* image = SlotImage(button);
        if (!image) continue;
        // Icon and colour change together; a slot that goes from empty to planted would otherwise
        // keep the faded empty tint.
        image->sprite = item ? item->Icon : *empty;
        image->color = item ? NormalSlotIconColor : EmptySlotIconColor;
    }
}

// The definition can stay in this source file because the Change methods below instantiate it for
// their kinds; using it from another file with a new kind would not link.
template <class T>
void TamanMenu::PickAndPlant() {
    if (!currentTaman || !Inventory::Main()) return;
    engine::Ref<TamanMenu> self(this);
    Inventory::Show([](const InventoryItem& item) { return dynamic_cast<const T*>(&item) != nullptr; },
                    [self](StorageClickedItemInfo info) {
                        // The click may come long after PickAndPlant has returned, so the item
                        // type, the menu and the garden are all tested again here.
                        const T* picked = dynamic_cast<const T*>(info.Item);
                        if (!picked || !self || !self->currentTaman) return;
                        PlantGarden plant;
                        plant.Garden = self->currentTaman->Key;
                        plant.Slot = info.SlotIndex;
                        plant.Key = picked->Key;
                        // The menu is tested once more because the action runs in between. A
                        // refused action leaves the icons as they are, and the storage closes
                        // either way.
                        if (griya::state::Run(plant) && self) self->UpdateSlotVisuals();
                        Inventory::Close();
                    });
}

#define GRIYA_TAMAN_SLOT(Method, Kind, Field) \
    void TamanMenu::Method() { PickAndPlant<Kind>(); }

GRIYA_TAMAN_SLOT(ChangeTree, TreeItem, Tree)
GRIYA_TAMAN_SLOT(ChangeFountain, FountainItem, Fountain)
GRIYA_TAMAN_SLOT(ChangeFlower, FlowerItem, Flower)
GRIYA_TAMAN_SLOT(ChangeBush, BushItem, Bush)
GRIYA_TAMAN_SLOT(ChangeBench, BenchItem, Bench)
GRIYA_TAMAN_SLOT(ChangeSwing, SwingItem, Swing)
GRIYA_TAMAN_SLOT(ChangeTrashCan, GardenTrashCanItem, TrashCan)

#undef GRIYA_TAMAN_SLOT

void TamanMenu::Close() {
    // The callback is moved out and the member cleared before the call, so a Close made from
    // inside the callback does not run it a second time.
    auto closed = std::move(OnClosed);
    OnClosed = nullptr;
    if (closed) closed();
    HideMenu(Menu.get());
}
