// Every catalogue item and skin is seen as a model: its key resolves to a prefab that draws
// something from a camera at play distance, siblings of one family look different, and the
// families that show Visual as a model name the generated one.
#include <gtest/gtest.h>

#include <map>

#include "engine/content/Definitions.h"
#include "engine/content/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterModel.h"
#include "engine/render/DrawList.h"
#include "engine/render/IconModels.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureLibrary.h"
#include "state/items/FurnitureItem.h"
#include "state/items/ItemModel.h"
#include "state/items/ItemReference.h"
#include "state/items/VisualItem.h"
#include "tests/support/Harness.h"
#include "world/skins/PlayerSkin.h"
#include "world/vehicle/CarSkin.h"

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

namespace {

// Whether a model holds only what is drawn: no collider, body, camera or rider that would act
// when the model is built for its picture.
bool OnlyDrawn(engine::GameObject& go) {
    for (const auto& c : go.components())
        if (!dynamic_cast<engine::Transform*>(c.get()) && !dynamic_cast<engine::MeshRenderer*>(c.get()) &&
            !dynamic_cast<engine::CharacterModel*>(c.get()))
            return false;
    for (int i = 0; i < go.transform().childCount(); ++i)
        if (!OnlyDrawn(go.transform().GetChild(i)->gameObject())) return false;
    return true;
}

}  // namespace

// Player and vehicle skins are pictured from models of their own looks: a player skin as the
// body it dresses the player in, a vehicle as its drawn parts; siblings look different.
TEST(ItemModel, PlayerAndVehicleSkinIconsArePicturedFromTheirLooks) {
    griya::test::Harness h;
    std::vector<std::pair<std::string, std::vector<engine::DrawInstance>>> seen;
    auto check = [&](const std::string& icon) -> engine::GameObject* {
        const std::string model = engine::IconModels::ModelOf(icon);
        EXPECT_EQ(model, GeneratedModelKey(icon));
        engine::content::Prefab prefab = engine::content::Prefab::Find(model);
        if (!prefab.valid()) {
            ADD_FAILURE() << "no model";
            return nullptr;
        }
        std::vector<engine::DrawInstance> drawn = Drawn(h, prefab);
        EXPECT_FALSE(drawn.empty()) << "the model draws nothing";
        for (const auto& [other, looks] : seen) EXPECT_FALSE(Same(drawn, looks)) << "looks like " << other;
        seen.emplace_back(icon, std::move(drawn));
        engine::GameObject* copy = engine::content::Instantiate(prefab, nullptr);
        EXPECT_TRUE(copy && OnlyDrawn(*copy)) << "the model holds working parts";
        return copy;
    };
    const auto& players = engine::content::Definitions<PlayerSkin>::Shared().Entries();
    ASSERT_GE(players.size(), 4u);
    for (const auto& e : players) {
        SCOPED_TRACE(e->key);
        engine::GameObject* copy = check(e->value.Icon);
        engine::GameObject* body = engine::content::Instantiate(e->value.SkinObject, nullptr);
        ASSERT_TRUE(copy && body);
        auto* pictured = copy->GetComponentInChildren<engine::CharacterModel>();
        auto* worn = body->GetComponentInChildren<engine::CharacterModel>();
        ASSERT_TRUE(pictured && worn);
        EXPECT_EQ(pictured->ShirtColor, worn->ShirtColor) << "the body the skin dresses the player in";
        EXPECT_EQ(pictured->SkinColor, worn->SkinColor);
        EXPECT_FLOAT_EQ(pictured->Height, worn->Height);
        h.runtime().DestroyImmediate(copy);
        h.runtime().DestroyImmediate(body);
    }
    const auto& cars = engine::content::Definitions<CarSkin>::Shared().Entries();
    ASSERT_GE(cars.size(), 3u);
    for (const auto& e : cars) {
        SCOPED_TRACE(e->key);
        if (engine::GameObject* copy = check(e->value.Icon)) h.runtime().DestroyImmediate(copy);
    }
}

// The rating stars are drawn pictures, lit and unlit, on a clear ground; a sprite key that
// would reach outside the icon folder names no picture.
TEST(ItemModel, TheRatingStarsArePictures) {
    griya::test::Harness h;
    const int n = engine::TextureLibrary::kSize;
    auto alpha = [n](const std::vector<uint8_t>& px, int x, int y) {
        return px[(static_cast<size_t>(y) * n + x) * 4 + 3];
    };
    const std::vector<uint8_t> on = engine::TextureLibrary::IconPicture("Icon_StarOn");
    const std::vector<uint8_t> off = engine::TextureLibrary::IconPicture("Icon_StarOff");
    for (const auto* px : {&on, &off}) {
        ASSERT_EQ(px->size(), static_cast<size_t>(n) * n * 4);
        EXPECT_EQ(alpha(*px, 0, 0), 0) << "a clear corner";
        EXPECT_EQ(alpha(*px, n - 1, n - 1), 0);
        EXPECT_EQ(alpha(*px, n / 2, n / 2), 255) << "a solid middle";
        EXPECT_EQ(alpha(*px, n / 2, n / 2 - n / 3), 255) << "the top point";
        EXPECT_EQ(alpha(*px, n / 4, n / 8), 0) << "nothing between the points";
    }
    EXPECT_NE(on, off);
    EXPECT_GT(on[(static_cast<size_t>(n / 2) * n + n / 2) * 4], on[(static_cast<size_t>(n / 2) * n + n / 2) * 4 + 2])
        << "the lit star is warm";
    EXPECT_EQ(engine::IconModels::ModelOf("Icon_StarOn"), "") << "a picture, not a model";
    for (const char* bad : {"", "Icon_NoSuchStar", "../textures/Tex_Brick", "..", "/etc/passwd"})
        EXPECT_TRUE(engine::TextureLibrary::IconPicture(bad).empty()) << bad;
}
