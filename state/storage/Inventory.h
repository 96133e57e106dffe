#pragma once
// The player's storage: the ordered slot list saved in InventoryData, the table that turns
// item keys back into definitions for the whole game, and the storage menu. Other code uses
// the static calls (Inventory::Add, Inventory::Take, ...), which find the storage in Instance.
//
// Every add or take that changes the slots saves InventoryData once and raises OnItemChanged
// once. An add places all of its units or none: when they do not all fit in the 1000 slots,
// nothing is added, the success callback is not called and the player is told the storage is
// full. A take takes all it was asked for or puts every count back.
//
// A saved slot whose key names no definition (an item since removed from the catalogue) is
// kept as it was in the record, left out of listings and counts, never reused, and logged
// once when the storage starts.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/content/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/data/StorageItemInfo.h"
#include "state/items/ComplexItem.h"
#include "state/items/InventoryItem.h"
#include "state/storage/StorageClickedItemInfo.h"

class ItemReference;

namespace Solvane::Data {
class InventoryData;
}
namespace Solvane::Gameplay::Missions {
class MissionManager;
}

class Inventory : public Solvane::UI::MenuController {
public:
    using StorageItemInfo = Solvane::Data::StorageItemInfo;
    enum class TakeFailureReason { NoItem = 0, NotEnough = 1, IndexOutOfRange = 2 };
    struct TakedItem {
        const InventoryItem* Item = nullptr;
        int Count = 0;
    };
    struct ItemGroup {
        std::vector<TakedItem> Items;
    };
    using AddCallback = std::function<void()>;
    using TakeCompleted = std::function<void(const InventoryItem*, int)>;
    using TakeFailed = std::function<void(TakeFailureReason)>;
    using TagCompleted = std::function<void(ItemGroup)>;
    using ShowCondition = std::function<bool(const InventoryItem&)>;
    using ItemClicked = std::function<void(StorageClickedItemInfo)>;

    static constexpr int MAX_SLOT_COUNT = 1000;
    // The least number of cells the grid shows.
    static constexpr int MIN_CELL_COUNT = 24;

    // Designer fields.
    engine::Ref<engine::GameObject> StorageMenu;
    engine::Ref<engine::GameObject> ClickedItemMenu;
    engine::Ref<engine::GameObject> RumboInfoMenu;
    engine::Ref<engine::Transform> ItemSlotList;
    // A cell: first child shows the icon (Image), second the count (Text), and a Button.
    engine::content::Prefab ItemSlotPrefab;
    // What the not-sellable panel shows.
    engine::Ref<engine::ui::Text> ClickedItemName;
    engine::Ref<engine::ui::Image> ClickedItemIcon;
    engine::Ref<engine::ui::Text> ClickedItemCount;
    // The HUD control that opens the full listing, and the panel's close control.
    engine::Ref<engine::ui::Button> OpenButton;
    engine::Ref<engine::ui::Button> CloseButton;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("StorageMenu", StorageMenu);
        v("ClickedItemMenu", ClickedItemMenu);
        v("RumboInfoMenu", RumboInfoMenu);
        v("ItemSlotList", ItemSlotList);
        v("ItemSlotPrefab", ItemSlotPrefab);
        v("ClickedItemName", ClickedItemName);
        v("ClickedItemIcon", ClickedItemIcon);
        v("ClickedItemCount", ClickedItemCount);
        v("OpenButton", OpenButton);
        v("CloseButton", CloseButton);
    }

    // The catalogue the key table is built from (none: the shared catalogue). Set before
    // the storage is created.
    const ItemReference* Reference = nullptr;
    // The slots, in slot order; written into the record after every change.
    std::vector<StorageItemInfo> Items;
    ShowCondition LastShowCondition;
    ItemClicked LastClickCallback;
    engine::Event<> OnItemChanged;
    engine::Event<> OnClosed;
    Solvane::Data::InventoryData* inventoryData = nullptr;
    Solvane::Gameplay::Missions::MissionManager* mission = nullptr;

    void Awake() override;
    void Start() override;

    // ---- static calls, forwarded to the registered storage ----
    static void Add(const InventoryItem& Item, int Count, AddCallback OnSuccess);
    static void Add(const InventoryItem& Item, AddCallback OnSuccess) { Add(Item, 1, std::move(OnSuccess)); }
    static void Take(const std::string& ItemKey, int Count, TakeCompleted OnCompleted, TakeFailed OnFailed);
    static void Take(const std::string& ItemKey, TakeCompleted OnCompleted, TakeFailed OnFailed) {
        Take(ItemKey, 1, std::move(OnCompleted), std::move(OnFailed));
    }
    static void Take(const std::string& ItemKey, int Count = 1) { Take(ItemKey, Count, nullptr, nullptr); }
    static void Take(const InventoryItem& Item, int Count = 1) { Take(Item.Key, Count, nullptr, nullptr); }
    template <class T>
        requires std::is_base_of_v<InventoryItem, T>
    static void Take(const T& Item, int Count, std::function<void(const T*, int)> OnCompleted, TakeFailed OnFailed) {
        Take(Item.Key, Count, Typed<T>(std::move(OnCompleted)), std::move(OnFailed));
    }
    static void Take(int SlotIndex, int Count, TakeCompleted OnCompleted, TakeFailed OnFailed);
    static void Take(int SlotIndex, TakeCompleted OnCompleted, TakeFailed OnFailed) {
        Take(SlotIndex, 1, std::move(OnCompleted), std::move(OnFailed));
    }
    static void Take(int SlotIndex, int Count = 1) { Take(SlotIndex, Count, nullptr, nullptr); }
    template <class T>
    static void TakeSlot(int SlotIndex, int Count, std::function<void(const T*, int)> OnCompleted,
                         TakeFailed OnFailed) {
        Take(SlotIndex, Count, Typed<T>(std::move(OnCompleted)), std::move(OnFailed));
    }
    static void TakeByTag(const std::string& ItemTag, int Count, TagCompleted OnCompleted, TakeFailed OnFailed);
    static void TakeByTag(const std::string& ItemTag, TagCompleted OnCompleted = nullptr, TakeFailed OnFailed = nullptr) {
        TakeByTag(ItemTag, 1, std::move(OnCompleted), std::move(OnFailed));
    }
    static void Show() { Show(ShowCondition(), ItemClicked()); }
    static void Show(ShowCondition condition) { Show(std::move(condition), ItemClicked()); }
    static void Show(ItemClicked OnItemClicked) { Show(ShowCondition(), std::move(OnItemClicked)); }
    static void Show(ShowCondition condition, ItemClicked OnItemClicked);
    static void Refresh();
    static void Close();
    static void OnClosedAction(std::function<void()> OnClosed);
    // The registered storage, or null.
    static Inventory* Main();

    // ---- the registered storage itself ----
    // The definition of a key; a key that names none throws std::out_of_range.
    const InventoryItem* Ref(const std::string& ItemKey) const;
    template <class T>
    const T* Ref(const std::string& ItemKey) const {
        return dynamic_cast<const T*>(Ref(ItemKey));
    }
    // The definition of a key, or null (no throw).
    const InventoryItem* Find(std::string_view ItemKey) const;
    // A fresh copy of a complex item's definition (with Data applied); null for another kind.
    std::unique_ptr<ComplexItem> RefInstance(const std::string& ItemKey) const;
    std::unique_ptr<ComplexItem> RefInstance(const std::string& ItemKey, const std::string& Data) const;
    int GetItemCountID(const std::string& ID) const;
    int GetItemCountTag(const std::string& Tag) const;
    bool HasItemID(const std::string& ID) const { return GetItemCountID(ID) > 0; }
    bool HasItemTag(const std::string& Tag) const { return GetItemCountTag(Tag) > 0; }
    void AddOnClosedAction(std::function<void()> OnClosed);
    void TryRefresh();
    void CloseMenu();
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;

    void AddItem(const InventoryItem& Item, int Count, AddCallback OnSuccess);
    void TakeItem(const std::string& ItemKey, int Count, TakeCompleted OnCompleted, TakeFailed OnFailed);
    void TakeItem(int SlotIndex, int Count, TakeCompleted OnCompleted, TakeFailed OnFailed);
    void TakeItemByTag(const std::string& ItemTag, int Count, TagCompleted OnCompleted, TakeFailed OnFailed);
    void ShowMenu(ShowCondition condition, ItemClicked OnItemClicked);

    // The value the storage pays for `count` units (half the unit value, rounded up).
    static int64_t SaleValue(const InventoryItem& item, int count);
    // Whether `count` more units of the item fit in the slots.
    bool Fits(const InventoryItem& item, int count) const;

    static constexpr const char* kFullTitle = "Penyimpanan Penuh";
    static constexpr const char* kFullText = "Penyimpanan kamu sudah penuh. Jual atau pakai barang dulu.";

private:
    template <class T>
    static TakeCompleted Typed(std::function<void(const T*, int)> fn) {
        if (!fn) return nullptr;
        return [fn = std::move(fn)](const InventoryItem* item, int count) { fn(dynamic_cast<const T*>(item), count); };
    }
    static bool Empty(const StorageItemInfo& slot) { return slot.Key.empty(); }
    // The slot's definition when it is usable (linked), else null.
    static const InventoryItem* Def(const StorageItemInfo& slot) { return slot.Count > 0 ? slot.Item : nullptr; }
    void SetSlot(StorageItemInfo& slot, const InventoryItem* item);
    void Sync(StorageItemInfo& slot);
    void AfterTake();
    void Commit();
    void OnSlotPressed(int index);
    void OpenItemDialog(int index);
    void Sell(int index, const InventoryItem* item, int count);

    std::map<std::string, const InventoryItem*, std::less<>> references_;
    std::vector<std::unique_ptr<InventoryItem>> instances_;  // complex items' own copies
};
