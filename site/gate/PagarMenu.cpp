/*
 * Runs the fence and gate menu for whichever gate Show was given. Show finds the fence and the
 * skin controller on the gate's own object, and the panels are then filled from these stored
 * references. The fence buttons go through PagarKos to the counter and repaint from what it
 * reports. A skin change goes through the storage and a ChangeGateSkin action, which names the
 * gate by its scene index, and ends with the skin panel refreshed.
 */
#include "site/gate/PagarMenu.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "site/actions/SiteActions.h"
#include "site/gate/Gerbang.h"
#include "site/gate/GerbangSkinController.h"
#include "site/gate/PagarKos.h"
#include "site/menus/SitePopups.h"
#include "state/actions/Actions.h"
#include "state/storage/Inventory.h"

GRIYA_COMPONENT(PagarMenu);

void PagarMenu::Awake() { Instance::Set(this); }

void PagarMenu::Start() {
    griya::site::ListWithMenuManager(this);
    if (ChangeSkinButton) ChangeSkinButton->onClick.AddListener(this, [this] { TryChangeGerbangSkin(); });
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
}

// These two listeners come and go with the enabled state, unlike those added in Start. Their ids
// are kept so that OnDisable removes exactly these; without that, each new enabling would add
// another handler to the same button.
void PagarMenu::OnEnable() {
    if (buttonBukaPagar) bukaListener_ = buttonBukaPagar->onClick.AddListener(this, [this] { BukaPagar(); });
    if (buttonTutupPagar) tutupListener_ = buttonTutupPagar->onClick.AddListener(this, [this] { TutupPagar(); });
}

void PagarMenu::OnDisable() {
    if (buttonBukaPagar) buttonBukaPagar->onClick.RemoveListener(bukaListener_);
    if (buttonTutupPagar) buttonTutupPagar->onClick.RemoveListener(tutupListener_);
    bukaListener_ = tutupListener_ = 0;
}

void PagarMenu::Show(Gerbang* gerbang, std::function<void()> onClosed) {
    currentGerbang = engine::Ref<Gerbang>(gerbang);
    // A null gate gives null references here; the panels then show a closed fence and "-" as the
    // skin name.
    pagarKos = engine::Ref<PagarKos>(gerbang ? gerbang->GetComponent<PagarKos>() : nullptr);
    gerbangSkinController =
        engine::Ref<GerbangSkinController>(gerbang ? gerbang->GetComponent<GerbangSkinController>() : nullptr);
    ShowMenu(Menu.get());
    OnClosed = std::move(onClosed);
    InitToolbar([this](int index) { OnPanel(index); });
    // With -1 no panel counts as current, so a reopened menu does not take panel 0 for one already
    // shown.
    CurrentPanelIdx = -1;
    OpenPanel(0);
}

void PagarMenu::Close() {
    HideMenu(Menu.get());
    // Moved out and cleared before the call, so a nested or repeated Close finds no callback left
    // to run.
    auto closed = std::move(OnClosed);
    OnClosed = nullptr;
    if (closed) closed();
}

void PagarMenu::ShowFenceState() {
    // Read back from the fence rather than taken from the button pressed, so the menu shows the
    // counter's actual state. Exactly one of the two buttons is offered, the one that would change
    // it.
    const bool open = pagarKos && pagarKos->Opened();
    if (buttonBukaPagar) buttonBukaPagar->gameObject().SetActive(!open);
    if (buttonTutupPagar) buttonTutupPagar->gameObject().SetActive(open);
    if (panelPagarBuka) panelPagarBuka->SetActive(open);
    if (panelPagarTutup) panelPagarTutup->SetActive(!open);
}

void PagarMenu::OnPanel(int index) {
    const GerbangSkin* skin = gerbangSkinController ? gerbangSkinController->Skin : nullptr;
    if (index == 0) {
        ShowFenceState();
        if (GerbangIcon) GerbangIcon->sprite = skin ? skin->Icon : std::string();
        return;
    }
    // Any index other than 0 fills the skin preview.
    if (GerbangSkinPreviewIcon) GerbangSkinPreviewIcon->sprite = skin ? skin->Icon : std::string();
    if (GerbangSkinPreviewName) GerbangSkinPreviewName->SetText(skin ? skin->Name : std::string("-"));
}

void PagarMenu::BukaPagar() {
    if (pagarKos) pagarKos->BukaPagar();
    ShowFenceState();
}

void PagarMenu::TutupPagar() {
    if (pagarKos) pagarKos->TutupPagar();
    ShowFenceState();
}

void PagarMenu::TryChangeGerbangSkin() {
    if (!gerbangSkinController || !Inventory::Main()) return;
    engine::Ref<PagarMenu> self(this);
    Inventory::Show([](const InventoryItem& item) { return dynamic_cast<const GerbangSkin*>(&item) != nullptr; },
                    [self](StorageClickedItemInfo info) {
                        const auto* picked = dynamic_cast<const GerbangSkin*>(info.Item);
                        if (!picked || !self || !self->gerbangSkinController) return;
                        ChangeGateSkin change;
                        change.Gate = griya::site::IndexInScene(*self->gerbangSkinController);
                        change.Slot = info.SlotIndex;
                        change.Key = picked->Key;
                        // Calling OnPanel directly refreshes the preview with the new skin without
                        // going through a panel switch.
                        if (griya::state::Run(change) && self) self->OnPanel(1);
                        Inventory::Close();
                    });
}
