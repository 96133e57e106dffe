/*
 * Holds the player's items as a list of slots (key, count, extra data) and keeps it in step with
 * the save record and the storage menu. Awake builds the catalogue from key to definition; Start
 * then copies the saved slots and resolves their keys against it, so Awake has to come first. The
 * static calls forward to the registered instance. Adding and taking change Items in place and end
 * in Commit, which saves the list and announces the change. The menu draws its cells from the same
 * list, and a sale goes from a pressed cell through two dialogs to the SellItem action, which
 * empties the slot and then pays.
 */
#include "state/storage/Inventory.h"

#include "core/data/GameData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/ui/Button.h"
#include "state/actions/Actions.h"
#include "state/currency/Income.h"
#include "state/currency/Money.h"
#include "state/data/InventoryData.h"
#include "state/items/ItemReference.h"
#include "state/storage/StorageActions.h"

using Solvane::Data::InventoryData;
using Solvane::Gameplay::Missions::MissionManager;
using Solvane::UI::MenuManager;
using Solvane::UI::PopupMenuType;

GRIYA_COMPONENT(Inventory);

// Bought items go into the storage.
[[maybe_unused]] static const bool kTakesBoughtItems = [] {
    // Set during static initialisation, when no storage exists yet; the lambda looks the storage
    // up when it is called, and Add throws if there is none by then.
    InventoryItem::AddToStorage() = [](const InventoryItem& item, int32_t count, std::function<void()> onAdded) {
        Inventory::Add(item, count, std::move(onAdded));
    };
    return true;
}();

namespace {

// Replaces each "{i}" with args[i], wherever it occurs: "Jual {0} {1} seharga {2}?" takes three
// arguments.
std::string Fill(std::string text, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes behind the inserted text, so an argument that contains its own mark
        // cannot make the loop run forever.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i].size()))
            text.replace(at, mark.size(), args[i]);
    }
    return text;
}

}  // namespace

// ---------------------------------------------------------------- life

void Inventory::Awake() {
    const ItemReference& catalogue = Reference ? *Reference : ItemReference::Shared();
    std::set<const InventoryItem*> seen;
    for (const InventoryItem* item : catalogue.Items) {
        // Null entries and a definition listed twice are passed over without a message; the error
        // below is for two different definitions with one key.
        if (!item || !seen.insert(item).second) continue;
        // emplace does not overwrite, so the first definition of a key stays in use and a later
        // one is just reported.
        auto [it, added] = references_.emplace(item->Key, item);
        if (!added && it->second != item)
            engine::Log::Error("Inventory: two item definitions share the key '" + item->Key + "'");
    }
    // Registered once the catalogue is filled, so whoever finds the storage can already look up
    // keys.
    Instance::Set(this);
}

// Loads the saved slots. Without a record the game goes on with the Items it has, and Commit then
// skips the save.
void Inventory::Start() {
    mission = Instance::Find<MissionManager>();
    inventoryData = Instance::Find<InventoryData>();
    if (!inventoryData) engine::Log::Error("Inventory: there is no InventoryData record; the storage is not saved");
    else Items = inventoryData->Items;
    if (OpenButton) OpenButton->onClick.AddListener(this, [] { Inventory::Show(); });
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { CloseMenu(); });
    // Keys already reported, so an unknown item spread over several slots is logged once.
    std::set<std::string> unknown;
    for (auto& slot : Items) {
        // Item is a plain pointer that must be worked out anew from the saved key in each session.
        slot.Item = nullptr;
        // A slot without a key or with no count is wiped completely by Sync, so no stray key or
        // data stays behind.
        if (slot.Key.empty() || slot.Count <= 0) {
            Sync(slot);
            continue;
        }
        const InventoryItem* def = Find(slot.Key);
        if (!def) {
            if (unknown.insert(slot.Key).second)
                engine::Log::Warning("Inventory: the saved item '" + slot.Key +
                                     "' is not in the catalogue; its slots are kept as saved and not shown");
            continue;
        }
        // A complex item carries state of its own, so the slot gets a private copy filled from its
        // saved data instead of the shared definition.
        if (auto* complex = dynamic_cast<const ComplexItem*>(def)) {
            auto copy = complex->Clone();
            static_cast<ComplexItem&>(*copy).SetData(slot.Data);
            slot.Item = copy.get();
            // The slot does not own its item; instances_ keeps the copy alive for it.
            instances_.push_back(std::move(copy));
        } else {
            slot.Item = def;
        }
    }
}

// ---------------------------------------------------------------- static calls

Inventory* Inventory::Main() { return Instance::Find<Inventory>(); }

namespace {
// The static calls that change or show the storage go through here and throw without one. Main
// uses Find instead, and its callers in the sale code test the result for null.
Inventory& Registered() {
    Inventory* inv = Instance::Get<Inventory>();  // throws when there is none
    if (!inv) throw std::logic_error("Inventory: the storage has gone");
    return *inv;
}
}  // namespace

void Inventory::Add(const InventoryItem& Item, int Count, AddCallback OnSuccess) {
    Registered().AddItem(Item, Count, std::move(OnSuccess));
}
void Inventory::Take(const std::string& ItemKey, int Count, TakeCompleted OnCompleted, TakeFailed OnFailed) {
    Registered().TakeItem(ItemKey, Count, std::move(OnCompleted), std::move(OnFailed));
}
void Inventory::Take(int SlotIndex, int Count, TakeCompleted OnCompleted, TakeFailed OnFailed) {
    Registered().TakeItem(SlotIndex, Count, std::move(OnCompleted), std::move(OnFailed));
}
void Inventory::TakeByTag(const std::string& ItemTag, int Count, TagCompleted OnCompleted, TakeFailed OnFailed) {
    Registered().TakeItemByTag(ItemTag, Count, std::move(OnCompleted), std::move(OnFailed));
}
void Inventory::Show(ShowCondition condition, ItemClicked OnItemClicked) {
    Registered().ShowMenu(std::move(condition), std::move(OnItemClicked));
}
void Inventory::Refresh() { Registered().TryRefresh(); }
void Inventory::Close() { Registered().CloseMenu(); }
void Inventory::OnClosedAction(std::function<void()> OnClosed) { Registered().AddOnClosedAction(std::move(OnClosed)); }

// ---------------------------------------------------------------- lookups

const InventoryItem* Inventory::Find(std::string_view ItemKey) const {
    auto it = references_.find(ItemKey);
    return it == references_.end() ? nullptr : it->second;
}

// For keys that must exist: throws on an unknown one, where Find returns null.
const InventoryItem* Inventory::Ref(const std::string& ItemKey) const {
    const InventoryItem* item = Find(ItemKey);
    if (!item) throw std::out_of_range("Inventory: no item definition has the key '" + ItemKey + "'");
    return item;
}

// Gives the caller its own copy of a complex item. The result is null for a plain item, while an
// unknown key throws in Ref.
std::unique_ptr<ComplexItem> Inventory::RefInstance(const std::string& ItemKey) const {
    auto* complex = dynamic_cast<const ComplexItem*>(Ref(ItemKey));
    if (!complex) return nullptr;
    auto copy = complex->Clone();
    // Clone returns the base type; the cast is sound because the source was just checked to be a
    // ComplexItem.
    return std::unique_ptr<ComplexItem>(static_cast<ComplexItem*>(copy.release()));
}

std::unique_ptr<ComplexItem> Inventory::RefInstance(const std::string& ItemKey, const std::string& Data) const {
    auto copy = RefInstance(ItemKey);
    if (copy) copy->SetData(Data);
    return copy;
}

// Adds up the slots in 64 bits and caps the result, so very large stacks cannot overflow into a
// negative count.
int Inventory::GetItemCountID(const std::string& ID) const {
    int64_t total = 0;
    for (const auto& slot : Items)
        if (const InventoryItem* def = Def(slot); def && def->Key == ID) total += slot.Count;
    return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

int Inventory::GetItemCountTag(const std::string& Tag) const {
    int64_t total = 0;
    for (const auto& slot : Items)
        if (const InventoryItem* def = Def(slot); def && def->HasTag(Tag)) total += slot.Count;
    return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

// ---------------------------------------------------------------- slots

void Inventory::SetSlot(StorageItemInfo& slot, const InventoryItem* item) {
    if (item) {
        slot.Item = item;
        slot.Key = item->Key;
    } else {
        slot.Item = nullptr;
        slot.Key.clear();
        slot.Data.clear();
        slot.Count = 0;
    }
}

// Brings a slot back in line with its key. A complex item's private copy is replaced here by the
// catalogue definition, while its state stays in slot.Data.
void Inventory::Sync(StorageItemInfo& slot) {
    if (slot.Key.empty() || slot.Count <= 0) {
        SetSlot(slot, nullptr);
        return;
    }
    // An unknown key stays as saved (Item none), so the record keeps it.
    slot.Item = Find(slot.Key);
}

// Ends each add and take. The record gets a full copy of Items before it is saved, and listeners
// hear of the change after that, so they see the stored state.
void Inventory::Commit() {
    if (inventoryData) {
        inventoryData->Items = Items;
        inventoryData->Save();
    }
    OnItemChanged.Invoke();
}

// Tells whether the whole count can be placed, without changing a slot. With a stack of 10 and one
// slot holding 7, the room is 3 plus 10 for each free slot: 25 items need three free slots, since
// two give just 23.
bool Inventory::Fits(const InventoryItem& item, int count) const {
    if (count <= 0) return true;
    // A negative MaxStack counts as 0, which leaves no room at all.
    const int64_t stack = std::max<int32_t>(item.MaxStack, 0);
    int64_t room = 0;
    // Matches by pointer, as AddItem does when it tops up; the two tests must stay alike or the
    // room promised here would not be found there.
    for (const auto& slot : Items)
        if (slot.Item == &item && slot.Count < stack) room += stack - slot.Count;
    int64_t freeSlots = 0;
    const int scanned = static_cast<int>(std::min<size_t>(Items.size(), MAX_SLOT_COUNT));
    for (int i = 0; i < scanned; ++i)
        if (Empty(Items[i])) ++freeSlots;
    // Slots not created yet are free as well, because AddItem lengthens the list up to
    // MAX_SLOT_COUNT.
    freeSlots += MAX_SLOT_COUNT - scanned;
    room += freeSlots * stack;
    return room >= count;
}

// Adds the whole count or nothing. When it does not fit, the player gets a popup and OnSuccess is
// not called. A count of zero or less adds nothing but still counts as a success.
void Inventory::AddItem(const InventoryItem& Item, int Count, AddCallback OnSuccess) {
    if (Count < 0) Count = 0;
    if (!Fits(Item, Count)) {
        engine::Log::Warning("Inventory: no room for " + std::to_string(Count) + " x " + Item.Key);
        if (MenuManager::Main()) MenuManager::Popup(PopupMenuType::Text, kFullTitle, kFullText);
        return;
    }
    const int stack = Item.MaxStack;
    int remaining = Count;
    // Part-filled stacks are topped up before a new slot is opened. Adding 25 to a slot of 7 with
    // a stack of 10 puts 3 here and leaves 22, which the next loop splits into 10, 10 and 2.
    for (auto& slot : Items) {
        if (remaining <= 0) break;
        if (slot.Item != &Item || slot.Count >= stack) continue;
        const int put = std::min(stack - slot.Count, remaining);
        slot.Count += put;
        remaining -= put;
    }
    const auto* complex = dynamic_cast<const ComplexItem*>(&Item);
    for (int pos = 0; remaining > 0 && pos < MAX_SLOT_COUNT; ++pos) {
        // The list grows by one slot at a time, so pos is a valid index from here on.
        if (pos >= static_cast<int>(Items.size())) {
            StorageItemInfo slot;
            SetSlot(slot, &Item);
            if (complex) slot.Data = complex->GetData();
            Items.push_back(std::move(slot));
        } else if (Empty(Items[pos])) {
            // The put below adds to Count, so a reused slot has to start from zero.
            Items[pos].Count = 0;
            SetSlot(Items[pos], &Item);
            // A plain item gets empty data, so nothing from the slot's former item is carried
            // over.
            Items[pos].Data = complex ? complex->GetData() : std::string();
        } else {
            continue;
        }
        const int put = std::min(stack, remaining);
        Items[pos].Count += put;
        remaining -= put;
    }
    // The success callback may add again: nothing of this call is held across it.
    if (OnSuccess) OnSuccess();
    if (mission) {
        // The event names the total after the add, not the steps between: going from 7 to 32 of
        // key K raises PlayerHas_K_32 and none for 8 to 31. The totals are read after OnSuccess,
        // so they include what it added.
        mission->RegisterEvent("PlayerHas_" + Item.Key + "_" + std::to_string(GetItemCountID(Item.Key)));
        for (const auto& tag : Item.GetTags())
            mission->RegisterEvent("PlayerHasTag_" + tag + "_" + std::to_string(GetItemCountTag(tag)));
    }
    Commit();
}

// Clears the slots a take has emptied and rebinds the others, then saves. Items keeps its length,
// so the slot numbers the menu uses stay the same.
void Inventory::AfterTake() {
    for (auto& slot : Items) {
        if (slot.Count <= 0 && !slot.Key.empty() && slot.Item) SetSlot(slot, nullptr);
        else Sync(slot);
    }
    Commit();
}

// Takes from the slots in list order, all or nothing. With 3 and 4 in two slots, taking 5 leaves 0
// and 2; taking 9 reaches 7, fails and puts 3 and 4 back.
void Inventory::TakeItem(const std::string& ItemKey, int Count, TakeCompleted OnCompleted, TakeFailed OnFailed) {
    // The counts before the take, by slot number; nothing in the loop adds or removes slots, so
    // they can be restored by index.
    std::vector<int> noted;
    noted.reserve(Items.size());
    for (const auto& slot : Items) noted.push_back(slot.Count);
    int taken = 0;
    const InventoryItem* found = nullptr;
    for (auto& slot : Items) {
        if (taken >= Count) break;
        const InventoryItem* def = Def(slot);
        if (!def || def->Key != ItemKey) continue;
        found = def;
        const int give = std::min(slot.Count, Count - taken);
        slot.Count -= give;
        taken += give;
    }
    const bool ok = taken >= Count;
    if (!ok)
        for (size_t i = 0; i < Items.size(); ++i) Items[i].Count = noted[i];
    // Runs after a failed take too, so that also saves and fires OnItemChanged. The callbacks come
    // afterwards and see the final storage, unlike AddItem's, which runs before the save.
    AfterTake();
    if (ok) {
        // A count of zero or less succeeds without visiting a slot, so found is null and the
        // definition is looked up by key.
        if (OnCompleted) OnCompleted(found ? found : Find(ItemKey), taken);
    } else if (OnFailed) {
        // taken still holds what the loop reached before the counts were put back, which tells
        // none at all from too few.
        OnFailed(taken == 0 ? TakeFailureReason::NoItem : TakeFailureReason::NotEnough);
    }
}

// Takes from one slot without drawing on other stacks of the same item. A bad index or an empty
// slot fails at once, with no save.
void Inventory::TakeItem(int SlotIndex, int Count, TakeCompleted OnCompleted, TakeFailed OnFailed) {
    if (SlotIndex < 0 || SlotIndex >= static_cast<int>(Items.size())) {
        if (OnFailed) OnFailed(TakeFailureReason::IndexOutOfRange);
        return;
    }
    StorageItemInfo& slot = Items[SlotIndex];
    if (!slot.Item) {
        if (OnFailed) OnFailed(TakeFailureReason::NoItem);
        return;
    }
    if (slot.Count <= 0) {
        if (OnFailed) OnFailed(TakeFailureReason::NotEnough);
        return;
    }
    // Read before AfterTake, which clears slot.Item when the take empties the slot.
    const InventoryItem* def = slot.Item;
    const bool ok = slot.Count >= Count;
    // A negative count passes the test above and must not add to the slot.
    if (ok) slot.Count -= std::max(Count, 0);
    // Otherwise the count stays as it was: the take puts it back.
    const InventoryItem* shared = Find(def->Key);
    AfterTake();
    if (ok) {
        // The callback gets the catalogue definition where there is one, not the slot's private
        // copy.
        if (OnCompleted) OnCompleted(shared ? shared : def, Count);
    } else if (OnFailed) {
        OnFailed(TakeFailureReason::NotEnough);
    }
}

// Works like the take by key, but may mix different items that share the tag, and reports how many
// of each were taken.
void Inventory::TakeItemByTag(const std::string& ItemTag, int Count, TagCompleted OnCompleted, TakeFailed OnFailed) {
    std::vector<int> noted;
    noted.reserve(Items.size());
    for (const auto& slot : Items) noted.push_back(slot.Count);
    ItemGroup group;
    int taken = 0;
    for (auto& slot : Items) {
        if (taken >= Count) break;
        const InventoryItem* def = Def(slot);
        if (!def || !def->HasTag(ItemTag)) continue;
        const int give = std::min(slot.Count, Count - taken);
        slot.Count -= give;
        taken += give;
        // Stacks of one key are merged into a single entry: 3 and 2 of the same item are reported
        // as 5.
        auto it = std::find_if(group.Items.begin(), group.Items.end(),
                               [&](const TakedItem& t) { return t.Item->Key == def->Key; });
        if (it == group.Items.end()) group.Items.push_back({Find(def->Key) ? Find(def->Key) : def, give});
        else it->Count += give;
    }
    const bool ok = taken >= Count;
    if (!ok)
        for (size_t i = 0; i < Items.size(); ++i) Items[i].Count = noted[i];
    AfterTake();
    if (ok) {
        if (OnCompleted) OnCompleted(std::move(group));
    } else if (OnFailed) {
        OnFailed(taken == 0 ? TakeFailureReason::NoItem : TakeFailureReason::NotEnough);
    }
}

// ---------------------------------------------------------------- menu

void Inventory::ShowMenu(ShowCondition condition, ItemClicked OnItemClicked) {
    MenuController::ShowMenu(StorageMenu.get());
    LastShowCondition = std::move(condition);
    LastClickCallback = std::move(OnItemClicked);

    while (Items.size() > 1 && Empty(Items.back())) Items.pop_back();

    // Without a list no cells are drawn, but the filter and callback above are already stored.
    if (!ItemSlotList) return;
    engine::Transform* list = ItemSlotList.get();
    // Gathered first, so the walk over the children is finished before any of them is changed.
    std::vector<engine::GameObject*> old;
    for (int i = 0; i < list->childCount(); ++i) old.push_back(&list->GetChild(i)->gameObject());
    for (auto* o : old) {
        // Out of the way at once (the destruction itself waits for the frame's end).
        o->name.clear();
        o->SetActive(false);
        engine::Destroy(o);
    }
    // Short lists are padded with blank cells up to MIN_CELL_COUNT.
    const int cells = std::max<int>(MIN_CELL_COUNT, static_cast<int>(Items.size()));
    for (int i = 0; i < cells; ++i) {
        engine::GameObject* cell = engine::content::Instantiate(ItemSlotPrefab, list);
        if (!cell) return;
        cell->name = "Slot_" + std::to_string(i);
        engine::Transform& t = cell->transform();
        // The cell prefab is read by position: child 0 is the icon, child 1 the count. A missing
        // part is skipped.
        auto* iconObj = t.childCount() > 0 ? &t.GetChild(0)->gameObject() : nullptr;
        auto* countObj = t.childCount() > 1 ? &t.GetChild(1)->gameObject() : nullptr;
        auto* icon = iconObj ? iconObj->GetComponent<engine::ui::Image>() : nullptr;
        auto* countText = countObj ? countObj->GetComponent<engine::ui::Text>() : nullptr;
        auto* button = cell->GetComponent<engine::ui::Button>();
        const InventoryItem* def = i < static_cast<int>(Items.size()) ? Def(Items[i]) : nullptr;
        // A filtered item keeps its cell but looks blank, so the cell number still equals the slot
        // number.
        const bool shown = def && (!LastShowCondition || LastShowCondition(*def));
        if (iconObj) iconObj->SetActive(shown);
        // A single item shows no number. Items[i] is read only when shown is true, which implies
        // that i is inside the list.
        if (countObj) countObj->SetActive(shown && Items[i].Count > 1);
        if (!shown) continue;
        if (icon) icon->sprite = def->Icon;
        if (countText) countText->SetText(std::to_string(Items[i].Count));
        // The listener keeps the slot number, not the item, so a press acts on what the slot holds
        // at that moment. Blank cells get no listener.
        if (button) button->onClick.AddListener([this, i] { OnSlotPressed(i); });
    }
}

void Inventory::OnSlotPressed(int index) {
    // The list may have become shorter or the slot empty since the cells were built.
    if (index < 0 || index >= static_cast<int>(Items.size())) return;
    const InventoryItem* def = Def(Items[index]);
    if (!def) return;
    if (LastClickCallback) {
        // The callback receives a separate copy with the slot's data, so changes to it do not
        // reach the slot. instances_ owns it, which keeps the pointer valid after the callback
        // returns.
        if (auto* complex = dynamic_cast<const ComplexItem*>(def)) {
            auto copy = complex->Clone();
            static_cast<ComplexItem&>(*copy).SetData(Items[index].Data);
            def = copy.get();
            instances_.push_back(std::move(copy));
        }
        auto callback = LastClickCallback;  // the callback may show the storage again
        callback(StorageClickedItemInfo(def, Items[index].Count, index));
        return;
    }
    OpenItemDialog(index);
}

// Half the purchase price, with one diamond counted as 60000 money. The total is halved, not the
// unit price: 3 items at 25 make 75 and sell for 38, where rounding each one would give 39.
int64_t Inventory::SaleValue(const InventoryItem& item, int count) {
    if (count <= 0) return 0;
    const int64_t unit = item.CurrencyUsage == ItemCurrencyUsage::Money
                             ? static_cast<int64_t>(item.MoneyPrice)
                             : static_cast<int64_t>(item.DiamondPrice) * 60000;
    const int64_t whole = unit * count;
    return whole / 2 + whole % 2;  // half, rounded up
}

// The caller must pass a valid index to a slot with a known item. An item that cannot be sold
// opens the plain detail panel; a sellable one opens a popup whose confirm button leads to a
// second question with the price.
void Inventory::OpenItemDialog(int index) {
    const InventoryItem* def = Def(Items[index]);
    const int count = Items[index].Count;
    if (!def->Sellable) {
        if (ClickedItemMenu) ClickedItemMenu->SetActive(true);
        if (ClickedItemName) ClickedItemName->SetText(def->Name);
        if (ClickedItemIcon) ClickedItemIcon->sprite = def->Icon;
        if (ClickedItemCount) ClickedItemCount->SetText(std::to_string(count));
        return;
    }
    const int64_t total = SaleValue(*def, count);
    // The popups are answered after this call has returned, so their callbacks hold a Ref and test
    // that the storage still exists.
    engine::Ref<Inventory> self(this);
    Solvane::UI::PopupDef info;
    info.type = PopupMenuType::IconButton;
    info.title = "Informasi Item";
    info.text = def->Name;
    info.icon = def->Icon;
    info.confirmText = "Jual";
    info.cancelText = "Batal";
    info.onConfirm = [self, index, def, count, total] {
        if (!self) return;
        Solvane::UI::PopupDef ask;
        ask.type = PopupMenuType::TextButton;
        ask.title = "Jual Item";
        ask.text = Fill(
            "Jual {0} {1} seharga {2}?",
            {std::to_string(count), def->Name, Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(total)});
        ask.confirmText = "Jual";
        ask.cancelText = "Batal";
        ask.onConfirm = [self, index, def, count] {
            if (self) self->Sell(index, def, count);
        };
        ask.onCancel = [] {};
        MenuManager::Popup(ask);
    };
    MenuManager::Popup(info);
}

// Passes on the key and count the dialog showed, so that Query can refuse when the slot has
// changed since. The menu stays open after a refusal.
void Inventory::Sell(int index, const InventoryItem* item, int count) {
    SellItem sale;
    sale.Slot = index;
    sale.Key = item->Key;
    sale.Count = count;
    // The storage taken and the money paid are stored together (Run's save group).
    if (griya::state::Run(sale)) CloseMenu();
}

// ---------------------------------------------------------------- the sale action

namespace {

// Null for a slot number outside the list, an empty slot or an item missing from the catalogue, so
// callers need one test for all three.
const InventoryItem* SlotItem(const Inventory& inv, int32_t slot) {
    if (slot < 0 || slot >= static_cast<int32_t>(inv.Items.size())) return nullptr;
    const auto& s = inv.Items[static_cast<size_t>(slot)];
    return s.Count > 0 ? s.Item : nullptr;
}

}  // namespace

// Checks that a slot still holds the expected item. The item pointer is optional and is written
// only when the answer is allowed.
griya::state::ActionQuery griya::state::SlotHolds(int32_t slot, const std::string& key, const InventoryItem** item) {
    using griya::state::ActionQuery;
    using griya::state::Refusal;
    const Inventory* inv = Inventory::Main();
    if (!inv) return ActionQuery::Refuse(Refusal::Unavailable, std::string("no storage"));
    const InventoryItem* held = SlotItem(*inv, slot);
    if (!held || held->Key != key)
        return ActionQuery::Refuse(Refusal::Unavailable,
                                   "storage slot " + std::to_string(slot) + " holds no \"" + key + "\"");
    if (item) *item = held;
    return ActionQuery::Allowed();
}

griya::state::ActionQuery SellItem::Query() const {
    using griya::state::ActionQuery;
    using griya::state::Refusal;
    const Inventory* inv = Inventory::Main();
    if (!inv) return ActionQuery::Refuse(Refusal::Unavailable, std::string("no storage"));
    // A null item is tested before the count is read, which guarantees that Slot is a valid index
    // by then.
    const InventoryItem* item = SlotItem(*inv, Slot);
    // The slot must still hold what the dialog showed.
    if (!item || item->Key != Key || !item->Sellable || Count <= 0 ||
        Count > inv->Items[static_cast<size_t>(Slot)].Count) {
        // The popup shows the item's name, or the bare key when the catalogue does not know it.
        const InventoryItem* named = inv->Find(Key);
        Solvane::UI::PopupDef popup;
        popup.title = "Gagal";
        popup.text = Fill("Gagal menjual {0}{1}", {std::to_string(Count), named ? named->Name : Key});
        return ActionQuery::Refuse(Refusal::Unavailable, std::move(popup));
    }
    return ActionQuery::Allowed();
}

// Relies on the conditions Query checks: the storage and the item are used here without a test.
void SellItem::Execute() {
    Inventory* inv = Inventory::Main();
    // Fetched before the take, which may clear the slot, because the price is worked out
    // afterwards.
    const InventoryItem* item = SlotItem(*inv, Slot);
    bool sold = false;
    // TakeItem calls back before it returns, so the lambda can set a local by reference, and money
    // is paid only for a take that succeeded.
    inv->TakeItem(
        Slot, Count, [&](const InventoryItem*, int) { sold = true; }, nullptr);
    if (sold) griya::state::EarnMoney(Inventory::SaleValue(*item, Count));
}

GRIYA_ACTION(SellItem);

// Closing by the background takes the same path as the button, so the side panels and closed
// actions are handled too.
void Inventory::OnBackgroundClosed(Solvane::UI::Menu&) { CloseMenu(); }

// The stored filter and callback are copied into the parameters, so ShowMenu can assign them back
// to the same members.
void Inventory::TryRefresh() { ShowMenu(LastShowCondition, LastClickCallback); }

void Inventory::AddOnClosedAction(std::function<void()> onClosed) {
    if (onClosed) OnClosed.Add(std::move(onClosed));
}

// Also hides the detail panels opened over the storage. The closed actions serve one closing: they
// run after the menu is hidden and are then dropped, so they have to be added again for the next
// one.
void Inventory::CloseMenu() {
    HideMenu(StorageMenu.get());
    if (ClickedItemMenu) ClickedItemMenu->SetActive(false);
    if (RumboInfoMenu) RumboInfoMenu->SetActive(false);
    OnClosed.Invoke();
    OnClosed.Clear();
}
