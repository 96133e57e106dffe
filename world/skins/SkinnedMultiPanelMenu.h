#pragma once
// The base of tabbed menus that change a skin kept in the storage. Its slot list offers the
// kind's skins (GetSkins) with the one in use (UsedSkin) in the preview; a press on a slot
// picks it and always shows the use button. Using takes one unit of the picked skin from the
// storage and, once taken, gives one unit of the used skin back, applies the pick
// (OnSkinSelected) and lists again; when the storage holds none of it nothing changes.
#include <vector>

#include "core/ui/MultiPanelMenu.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class Inventory;
class InventoryItem;

class SkinnedMultiPanelMenu : public Solvane::UI::MultiPanelMenu {
public:
    engine::Ref<engine::Transform> SkinSlotContainer;
    // A button whose first child is an image; cloned once per offered skin.
    engine::Ref<engine::ui::Button> SkinSlotTemplate;
    // Children: 0 the name text, 1 the icon image, 2 the use button.
    engine::Ref<engine::Transform> SkinPreviewPanel;
    // Further previews a kind may fill; this base leaves them alone.
    std::vector<engine::Ref<engine::ui::Image>> AdditionalSkinPreviews;

    template <class V>
    void Visit(V& v) {
        MultiPanelMenu::Visit(v);
        v("SkinSlotContainer", SkinSlotContainer);
        v("SkinSlotTemplate", SkinSlotTemplate);
        v("SkinPreviewPanel", SkinPreviewPanel);
        v("AdditionalSkinPreviews", AdditionalSkinPreviews);
    }

    const InventoryItem* CurrentSelectedSkin = nullptr;
    engine::Ref<Inventory> inventory;

    void Start() override;

    // Finds the storage when unset and lists the skins.
    void OnBaseSkinShow();
    void OnBaseSkinClose();
    void GenerateSkinSlot();
    void UseCurrentSkin();

protected:
    // Applies the chosen skin to the kind's object.
    virtual void OnSkinSelected(const InventoryItem& skin) = 0;
    // The skin now in use (null when none).
    virtual const InventoryItem* UsedSkin() = 0;
    // The skins to offer, in slot order.
    virtual std::vector<const InventoryItem*> GetSkins() = 0;

private:
    void Select(const InventoryItem& skin);
};
