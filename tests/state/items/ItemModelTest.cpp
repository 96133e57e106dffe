// Every catalogue item and skin is seen as a model: its key resolves to a prefab that draws
// something from a camera at play distance, siblings of one family look different, and the
// families that show Visual as a model name the generated one.
#include <gtest/gtest.h>

#include <map>

#include "engine/content/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/IconModels.h"
#include "state/items/FurnitureItem.h"
#include "state/items/ItemModel.h"
#include "state/items/ItemReference.h"
#include "state/items/VisualItem.h"
#include "tests/support/Harness.h"

namespace {

// The frame's instances of one model placed at the origin, seen from 6 m away.
std::vector<engine::DrawInstance> Drawn(griya::test::Harness& h, const engine::content::Prefab& model) {
    auto* cam = engine::NewGameObject("Cam");
    cam->transform().SetPosition({0, 3, -6});
    cam->transform().SetRotation(engine::math::LookRotation(engine::Vec3(0, -3, 6)));
    cam->AddComponent<engine::Camera>();
    engine::GameObject* copy = engine::content::Instantiate(model, nullptr);
    engine::DrawList list;
    engine::DrawListBuilder::Build(h.runtime(), 16.0f / 9.0f, list);
    std::vector<engine::DrawInstance> out;
    for (const auto& g : list.opaque) out.insert(out.end(), g.begin(), g.end());
    for (const auto& g : list.transparent) out.insert(out.end(), g.begin(), g.end());
    if (copy) h.runtime().DestroyImmediate(copy);
    h.runtime().DestroyImmediate(cam);
    return out;
}

bool Same(const std::vector<engine::DrawInstance>& a, const std::vector<engine::DrawInstance>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].model != b[i].model || a[i].color != b[i].color || a[i].texture != b[i].texture) return false;
    return true;
}

}  // namespace

TEST(ItemModel, EveryItemAndSkinDrawsItsOwnModel) {
    griya::test::Harness h;
    const auto& items = ItemReference::Shared().Items;
    ASSERT_GT(items.size(), 100u);
    std::map<std::string, std::vector<std::pair<std::string, std::vector<engine::DrawInstance>>>> byFamily;
    int textured = 0;
    for (const InventoryItem* item : items) {
        SCOPED_TRACE(item->Key);
        engine::content::Prefab model = ItemModel(*item);
        ASSERT_TRUE(model.valid()) << "no model";
        std::vector<engine::DrawInstance> drawn = Drawn(h, model);
        EXPECT_FALSE(drawn.empty()) << "the model draws nothing";
        for (const auto& d : drawn) textured += d.texture.x > 0.0f;
        byFamily[item->TypeName()].emplace_back(item->Key, std::move(drawn));
    }
    EXPECT_GT(textured, 100) << "pictures are used across the catalogue";
    for (const auto& [family, members] : byFamily)
        for (size_t i = 0; i < members.size(); ++i)
            for (size_t j = i + 1; j < members.size(); ++j)
                EXPECT_FALSE(Same(members[i].second, members[j].second))
                    << family << ": " << members[i].first << " looks like " << members[j].first;
}

// A family that shows Visual as a model names the generated one when its definition names
// none; a definition's own prefab, and a skin whose Visual is a picture key, stay as written.
TEST(ItemModel, DefinitionsNameTheGeneratedModelOnlyWhereTheyNamedNone) {
    struct Case {
        const char* what;
        const char* key;
        const char* visual;
    } cases[] = {
        {"bed without a visual", "Bed_Mewah", "Model_Bed_Mewah"},
        {"wallpaper", "Wallpaper_Batik", "Model_Wallpaper_Batik"},
        {"washing machine", "MesinCuci_Otomatis", "Model_MesinCuci_Otomatis"},
        {"counter skin", "Skin_Loket_Kayu", "Model_Skin_Loket_Kayu"},
        {"own prefab kept", "Taman_Tree_Mangga", "Taman_Tree_Mangga_Visual"},
        {"picture key kept", "Wallpaper_PasarBiru", "#9ec5e8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InventoryItem* item = FindItemDefinition(c.key);
        ASSERT_NE(item, nullptr);
        const engine::content::Prefab* visual = nullptr;
        if (auto* d = dynamic_cast<const KostDesignItem*>(item)) visual = &d->Visual;
        if (auto* v = dynamic_cast<const VisualItem*>(item)) visual = &v->Visual;
        ASSERT_NE(visual, nullptr);
        EXPECT_EQ(visual->key(), c.visual);
    }
    EXPECT_EQ(ItemModel(*FindItemDefinition("Wallpaper_PasarBiru")).key(), "Model_Wallpaper_PasarBiru");
}

// Every item's and skin's icon is pictured from its own model; a sprite that belongs to no
// item has none (it keeps its stand-in tile).
TEST(ItemModel, EveryIconIsPicturedFromItsModel) {
    for (const InventoryItem* item : ItemReference::Shared().Items) {
        SCOPED_TRACE(item->Key);
        ASSERT_FALSE(item->Icon.empty());
        std::string model = engine::IconModels::ModelOf(item->Icon);
        EXPECT_EQ(model, ItemModel(*item).key());
        EXPECT_TRUE(engine::content::Prefab::Find(model).valid());
    }
    EXPECT_EQ(engine::IconModels::ModelOf("Icons/NoSuchSprite"), "");
    EXPECT_EQ(engine::IconModels::ModelOf(""), "");
}
