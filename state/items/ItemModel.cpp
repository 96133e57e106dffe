#include "state/items/ItemModel.h"

#include "engine/render/IconModels.h"
#include "state/items/ItemReference.h"
#include "state/items/KostDesignItem.h"
#include "state/items/SideIncomeItem.h"
#include "state/items/VisualItem.h"

std::string GeneratedModelKey(const std::string& itemKey) { return "Model_" + itemKey; }

namespace {

const engine::content::Prefab* OwnVisual(const InventoryItem& item) {
    if (auto* d = dynamic_cast<const KostDesignItem*>(&item)) return &d->Visual;
    if (auto* v = dynamic_cast<const VisualItem*>(&item)) return &v->Visual;
    if (auto* s = dynamic_cast<const SideIncomeItem*>(&item)) return &s->SideIncomeObject;
    return nullptr;
}

}  // namespace

engine::content::Prefab ItemModel(const InventoryItem& item) {
    if (const engine::content::Prefab* own = OwnVisual(item); own && own->valid()) return *own;
    return engine::content::Prefab::Find(GeneratedModelKey(item.Key));
}

void NameGeneratedModel(InventoryItem& item) {
    engine::content::Prefab* visual = nullptr;
    if (auto* d = dynamic_cast<KostDesignItem*>(&item)) visual = &d->Visual;
    else if (auto* m = dynamic_cast<MesinCuciItem*>(&item)) visual = &m->Visual;
    else if (auto* t = dynamic_cast<TamanItem*>(&item)) visual = &t->Visual;
    else if (auto* l = dynamic_cast<LoketSkin*>(&item)) visual = &l->Visual;
    // The key alone: the prefab is looked up when first shown, after the library loads.
    if (visual && visual->key().empty()) *visual = engine::content::Prefab(GeneratedModelKey(item.Key));
}

namespace {

// Every item's and skin's icon is its own model, pictured by the window build. A sprite no
// item shows (a player or vehicle skin's) is pictured from the model generated under its
// own name, when there is one.
[[maybe_unused]] const bool kIconsInstalled = [] {
    // Asked once per sprite (the window keeps the picture), so a scan of the catalogue will do.
    engine::IconModels::SetLookup([](const std::string& sprite) -> std::string {
        for (const InventoryItem* item : ItemReference::Shared().Items)
            if (item && item->Icon == sprite) return ItemModel(*item).key();
        if (sprite.empty()) return {};
        std::string own = GeneratedModelKey(sprite);
        return engine::content::Prefab::Find(own).valid() ? own : std::string();
    });
    return true;
}();

}  // namespace
