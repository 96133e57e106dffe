/*
 * Shows one floor of a plot as a row of slots and lets the player open a built room or buy the
 * next one. Show does all the drawing: floor changes, dirt updates, a finished purchase and the
 * return from the room menu call it again. It also moves the dirt listener to the shown plot, and
 * Close removes it. ShowRoom hands over to the room menu with a callback that reopens this one;
 * UnlockRoom asks first, then runs the build action.
 */
#include "site/menus/KavlingMenu.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "site/actions/SiteActions.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "site/kost/KamarKost.h"
#include "site/menus/KostMenu.h"
#include "site/menus/SitePopups.h"
#include "state/actions/Actions.h"

GRIYA_COMPONENT(KavlingMenu);

namespace {

using Solvane::UI::MenuManager;
using Solvane::UI::PopupMenuType;

// Null when there are too few children; the two helpers below accept that, so a slot may lack
// parts.
engine::GameObject* Child(engine::GameObject& go, int i) {
    return i < go.transform().childCount() ? &go.transform().GetChild(i)->gameObject() : nullptr;
}

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetChildText(engine::GameObject* go, const std::string& text) {
    if (!go) return;
    if (auto* t = go->GetComponentInChildren<engine::ui::Text>(true)) t->text = text;
}

}  // namespace

void KavlingMenu::Awake() { Instance::Set(this); }

void KavlingMenu::Start() {
    griya::site::ListWithMenuManager(this);
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
    if (UpperFloorBtn) UpperFloorBtn->onClick.AddListener(this, [this] { UpperFloor(); });
    if (LowerFloorBtn) LowerFloorBtn->onClick.AddListener(this, [this] { LowerFloor(); });
}

KostMenu* KavlingMenu::Rooms() {
    // Looked up on first use and kept, and looked up again whenever the reference is empty.
    if (!kostMenu_ && Instance::Has<KostMenu>()) kostMenu_ = Instance::Get<KostMenu>();
    return kostMenu_.get();
}

void KavlingMenu::Show(Kavling* kavling, int floor) {
    if (!kavling) return;
    // This returns before any state changes, so a plot that is not bought leaves the current view
    // as it was.
    if (!kavling->Data) {
        engine::Log::Info("KavlingMenu: plot " + kavling->Block + " is not bought");
        return;
    }
    // Show runs again on every refresh; without this removal each redraw would add one more
    // listener.
    if (Kavling* old = listened_.get()) old->OnTrashUpdated.Remove(trashListener_);
    listened_ = kavling;
    trashListener_ = kavling->OnTrashUpdated.Add(this, [this](KamarKost& k) { OnKavlingKostDirtinessUpdated(k); });

    Active = true;
    KostGridStartCorner = kavling->InvertedKostFormation ? Corner::LowerRight : Corner::UpperRight;
    if (auto* mm = MenuManager::Main()) mm->OnMenuShowed(this);
    if (Menu) Menu->SetActive(true);

    currentKavling = kavling;
    currentFloor = floor;
    maxFloor = 0;
    std::vector<KamarKost*> rooms;
    // One pass finds the top floor of the whole plot and collects the requested floor's rooms in
    // plot order.
    for (const auto& r : kavling->Kost) {
        if (!r) continue;
        maxFloor = std::max(maxFloor, r->FloorLevel);
        if (r->FloorLevel == floor) rooms.push_back(r.get());
    }

    // The first slot's colour serves for all slots. Only the alpha is replaced below, so the tint
    // survives each redraw.
    engine::Color tint = engine::Color::White();
    if (!KostSlots.empty() && KostSlots[0])
        if (auto* img = KostSlots[0]->GetComponent<engine::ui::Image>()) tint = img->color;

    for (size_t i = 0; i < KostSlots.size(); ++i) {
        engine::GameObject* slot = KostSlots[i].get();
        if (!slot) continue;
        // Slots beyond the floor's rooms are hidden: with 8 slots and 5 rooms, slots 5 to 7.
        if (i >= rooms.size()) {
            slot->SetActive(false);
            continue;
        }
        slot->SetActive(true);
        KamarKost* r = rooms[i];
        const bool built = r->Unlocked;
        // The first room, or one whose previous room is built, can be bought; with rooms 0 and 1
        // of a chain built, room 2 is buildable and room 3 waits.
        const bool buildable = !built && (r->KostIdx == 0 || (r->PreviousKost && r->PreviousKost->Unlocked));
        const bool waiting = !built && !buildable;
        if (auto* img = slot->GetComponent<engine::ui::Image>()) {
            engine::Color c = tint;
            c.a = built ? 0.0f : 1.0f;
            img->color = c;
        }
        ::Show(Child(*slot, 0), built);
        ::Show(Child(*slot, 1), buildable);
        ::Show(Child(*slot, 2), waiting);
        ::Show(Child(*slot, 3), built);
        SetChildText(Child(*slot, 2), r->Address);
        SetChildText(Child(*slot, 3), r->Address);
        if (engine::GameObject* marks = Child(*slot, 4)) {
            ::Show(Child(*marks, 0), built && r->Dirtiness() > 0.0f);
            ::Show(Child(*marks, 1), built && r->IsWaterLeaking());
            ::Show(Child(*marks, 2), false);
        }
        if (auto* button = slot->GetComponent<engine::ui::Button>()) {
            // Slots are reused for other floors and plots, so the last room's click handler must
            // go before a new one is added.
            button->onClick.RemoveAllListeners();
            button->interactable = !waiting;
            // Tested again on the click, since the room may be gone by then.
            engine::Ref<KamarKost> room(r);
            if (built) button->onClick.AddListener(this, [this, room] {
                    if (room) ShowRoom(room.get());
                });
            else if (buildable) button->onClick.AddListener(this, [this] { UnlockRoom(); });
        }
    }

    if (UpperFloorBtn) UpperFloorBtn->interactable = currentFloor < maxFloor;
    if (LowerFloorBtn) LowerFloorBtn->interactable = currentFloor > 0;
    // Floors count from 0 in code and from 1 on screen, so floor 0 reads "Lantai 1".
    if (FloorText) FloorText->text = "Lantai " + std::to_string(currentFloor + 1);
}

void KavlingMenu::ShowRoom(KamarKost* kost) {
    KostMenu* rooms = Rooms();
    if (!kost || !rooms) return;
    engine::Ref<KavlingMenu> self(this);
    rooms->Show(kost, [self] {
        if (self && self->currentKavling) self->Show(self->currentKavling.get(), self->currentFloor);
    });
    // Close keeps currentKavling and currentFloor, which the callback above needs to reopen the
    // same view.
    Close();
}

void KavlingMenu::UnlockRoom() {
    Kavling* plot = currentKavling.get();
    if (!plot || !plot->Manager || !plot->Manager->CanUnlockKost) return;
    if (!plot->HasRoomToBuild()) return;
    // Rooms are built in order, so the number built is the index of the next: with 3 built it is
    // Kost[3]. The check for a room left to build has to come before this access.
    KamarKost* room = plot->Kost[plot->UnlockedCount].get();
    if (!room || !room->HasPriceEntry()) {
        engine::Log::Warning("KavlingMenu: the next room of plot " + plot->Block + " has no price");
        return;
    }
    engine::Ref<KavlingMenu> self(this);
    Solvane::UI::PopupDef ask;
    ask.type = PopupMenuType::IconButton;
    ask.title = "Bangun Kosan";
    ask.text = "Bangun Ruangan Kosan Baru Seharga " +
               Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(room->UnlockPrice()) + "?";
    ask.icon = HouseIcon;
    ask.confirmText = "Bangun";
    ask.cancelText = "Batal";
    // Block and index are copied now, so the purchase is for the room whose price was asked, even
    // if the menu has moved to another plot.
    ask.onConfirm = [self, block = plot->Block, index = plot->UnlockedCount] {
        if (!self) return;
        BuildRoom build;
        build.Block = block;
        build.Room = index;
        if (!griya::state::Run(build, {.afterTopUp = [self] {
                                   if (self) self->Close();
                               }}))
            return;
        // The plot is looked up by its block again rather than held by pointer while the popup is
        // open.
        if (Kavling* p = griya::site::PlotOf(block)) self->Show(p, self->currentFloor);
        AudioManager::Play("Kost_Unlock");
    };
    ask.onCancel = [] {};
    MenuManager::Popup(ask);
}

void KavlingMenu::UpperFloor() {
    if (currentKavling) Show(currentKavling.get(), currentFloor + 1);
}

void KavlingMenu::LowerFloor() {
    if (currentKavling) Show(currentKavling.get(), currentFloor - 1);
}

void KavlingMenu::Close() {
    Active = false;
    if (Menu) Menu->SetActive(false);
    if (auto* mm = MenuManager::Main()) mm->OnMenuClosed(this);
    if (Kavling* old = listened_.get()) old->OnTrashUpdated.Remove(trashListener_);
    listened_ = nullptr;
}

void KavlingMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }

void KavlingMenu::OnKavlingKostDirtinessUpdated(KamarKost&) {
    // Show sets Active, so without this test a dirt update could reopen a closed menu.
    if (Active && currentKavling) Show(currentKavling.get(), currentFloor);
}
