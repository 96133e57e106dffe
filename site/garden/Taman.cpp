/*
 * Turns a garden's saved item keys into models at the prepared places, and writes item changes
 * back to the record. Interact opens the decoration menu for a built garden and offers to build
 * any other. Unlock makes the first record and passes it through Init, which resolves the keys and
 * applies them through the Change methods. Those all end in Change, which swaps the models and
 * raises OnItemChanged.
 */
#include "site/garden/Taman.h"

#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/core/SolvaneTransformExtension.h"
#include "core/ui/MenuManager.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "site/actions/SiteActions.h"
#include "site/garden/TamanMenu.h"
#include "site/kavling/KavlingManager.h"
#include "state/actions/Actions.h"

GRIYA_COMPONENT(Taman);

namespace {

// Gives null for an empty key and also for an item of another kind, since the cast then fails; the
// slot is then shown as empty.
template <class T>
const T* Ref(const std::string& key) {
    return key.empty() ? nullptr : dynamic_cast<const T*>(FindItemDefinition(key));
}

// Because of this, a key that resolves to no item stays in the record when Init passes null for
// its slot.
template <class T>
void Keep(TamanData* data, std::string TamanData::*field, const T* item) {
    // An empty item leaves the saved key as it was.
    if (data && item) data->*field = item->Key;
}

}  // namespace

void Taman::Interact() {
    using Solvane::UI::MenuManager;
    using Solvane::UI::PopupMenuType;
    if (Unlocked()) {
        TamanMenu* menu = tamanMenu ? tamanMenu.get() : TamanMenu::Main();
        if (!tamanMenu && menu) tamanMenu = engine::Ref<TamanMenu>(menu);
        if (menu) menu->Show(this);
        return;
    }
    Solvane::UI::PopupDef ask;
    ask.type = PopupMenuType::TextButton;
    ask.title = "Bangun";
    ask.text = "Bangun taman di area ini seharga " +
               Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(UnlockPrice) + "?";
    ask.confirmText = "Bangun";
    ask.cancelText = "Batal";
    // Captures the key by value, so the callback does not depend on this garden object when the
    // player answers later.
    ask.onConfirm = [key = Key] {
        BuildGarden build;
        build.Garden = key;
        if (!griya::state::Run(build)) return;
        Solvane::UI::PopupDef done;
        done.type = PopupMenuType::TextButton;
        done.title = "Berhasil";
        done.text = "Berhasil membangun area taman baru!";
        done.confirmText = "Ok";
        done.cancelText = "Batal";
        done.onConfirm = [] {};
        done.onCancel = [] {};
        MenuManager::Popup(done);
    };
    ask.onCancel = [] {};
    MenuManager::Popup(ask);
}

void Taman::Unlock() {
    // A second call must not replace the record or raise OnUnlocked again.
    if (Data) return;
    ownRecord_ = std::make_unique<TamanData>();
    ownRecord_->Key = Key;
    Data = ownRecord_.get();
    // A listener may repoint Data during this call, so the lines below read Data afresh and the
    // items go into the record the listener chose.
    OnUnlocked.Invoke(*Data);
    ToggleVisibility(true);
    Init(Data);
    UpdateObjectVisibility();
}

// With null the garden counts as not built, and its places stay as they are. Otherwise
// OnItemChanged is raised seven times, once per slot, so a listener can run while later slots
// still hold their old items.
void Taman::Init(TamanData* data) {
    Data = data;
    if (!data) return;
    const auto* tree = Ref<TreeItem>(data->Tree);
    const auto* fountain = Ref<FountainItem>(data->Fountain);
    const auto* flower = Ref<FlowerItem>(data->Flower);
    const auto* bush = Ref<BushItem>(data->Bush);
    const auto* bench = Ref<BenchItem>(data->Bench);
    const auto* swing = Ref<SwingItem>(data->Swing);
    const auto* trashCan = Ref<GardenTrashCanItem>(data->TrashCan);
    ChangeTree(tree);
    ChangeFountain(fountain);
    ChangeFlower(flower);
    ChangeBush(bush);
    ChangeBench(bench);
    ChangeSwing(swing);
    ChangeTrashCan(trashCan);
    UpdateObjectVisibility();
}

void Taman::ToggleVisibility(bool visible) {
    for (const Places* list : {&Trees, &Bushes, &Flowers, &Chairs, &Fountains, &TrashCans, &Swings})
        for (const auto& place : *list)
            if (place) place->gameObject().SetActive(visible);
}

// Goes by the item pointers, not the record: with only a flower set, the Flowers places show and
// the other six kinds are hidden.
void Taman::UpdateObjectVisibility() {
    const std::pair<const Places*, bool> kinds[] = {
        {&Trees, Tree != nullptr},         {&Fountains, Fountain != nullptr}, {&Flowers, Flower != nullptr},
        {&Bushes, Bush != nullptr},        {&Chairs, Bench != nullptr},       {&Swings, Swing != nullptr},
        {&TrashCans, TrashCan != nullptr},
    };
    for (const auto& [list, shown] : kinds)
        for (const auto& place : *list)
            if (place) place->gameObject().SetActive(shown);
}

// The pointer and the saved key are set before Change, because Change raises OnItemChanged and a
// save made then must already hold the new key. The other six methods keep the same order.
void Taman::ChangeTree(const TreeItem* item) {
    Tree = item;
    Keep(Data, &TamanData::Tree, item);
    Change(item, Trees);
}
void Taman::ChangeFountain(const FountainItem* item) {
    Fountain = item;
    Keep(Data, &TamanData::Fountain, item);
    Change(item, Fountains);
}
void Taman::ChangeFlower(const FlowerItem* item) {
    Flower = item;
    Keep(Data, &TamanData::Flower, item);
    Change(item, Flowers);
}
void Taman::ChangeBush(const BushItem* item) {
    Bush = item;
    Keep(Data, &TamanData::Bush, item);
    Change(item, Bushes);
}
// Bench items stand at the places listed in Chairs.
void Taman::ChangeBench(const BenchItem* item) {
    Bench = item;
    Keep(Data, &TamanData::Bench, item);
    Change(item, Chairs);
}
void Taman::ChangeSwing(const SwingItem* item) {
    Swing = item;
    Keep(Data, &TamanData::Swing, item);
    Change(item, Swings);
}
void Taman::ChangeTrashCan(const GardenTrashCanItem* item) {
    TrashCan = item;
    Keep(Data, &TamanData::TrashCan, item);
    Change(item, TrashCans);
}

void Taman::Change(const TamanItem* item, const Places& places) {
    for (const auto& place : places) {
        if (!place) continue;
        // Clears the old model first, or copies would pile up; with a null item this leaves the
        // place empty and hidden.
        SolvaneTransformExtension::ClearChild(*place);
        place->gameObject().SetActive(item != nullptr);
        if (!item) continue;
        if (engine::GameObject* copy = engine::content::Instantiate(item->Visual, place.get())) {
            // The copy is a child of the place, so resetting its local transform makes it take the
            // place's position, rotation and scale.
            copy->transform().SetLocalPosition(engine::Vec3{0.0f});
            copy->transform().SetLocalRotation(engine::math::Identity());
            copy->transform().SetLocalScale(engine::Vec3{1.0f});
        }
    }
    // Raised once per call, not per place, and also when the item is null or the list is empty.
    OnItemChanged.Invoke();
}
