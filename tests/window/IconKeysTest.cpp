// Every sprite key the game can draw has a picture: an item's or skin's model, or an authored
// PNG under content/icons that decodes. Headless (no GL context): it checks where each key's
// picture comes from, not how it looks; a key with neither would show a lettered tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Prefab.h"
#include "engine/render/IconModels.h"
#include "engine/render/TextureLibrary.h"
#include "engine/window/IconCache.h"
#include "site/book/BukuKostMenu.h"
#include "state/items/ItemReference.h"
#include "store/menus/RedeemCodeMenu.h"
#include "tests/support/Harness.h"

namespace griya::test {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A field that holds a sprite key: its name speaks of an icon or a sprite, and it is no colour
// ("EmptySlotIconColor").
bool IsSpriteField(const std::string& name) {
    const std::string n = Lower(name);
    const bool named = n.find("icon") != std::string::npos || n.find("sprite") != std::string::npos;
    return named && !(n.size() >= 5 && n.compare(n.size() - 5, 5, "color") == 0);
}

using KeyUses = std::map<std::string, std::set<std::string>>;  // key -> files that use it

void Collect(const nlohmann::json& j, const std::string& file, KeyUses& out) {
    auto add = [&](const nlohmann::json& v) {
        if (v.is_string() && !v.get<std::string>().empty()) out[v.get<std::string>()].insert(file);
    };
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (IsSpriteField(it.key())) {
                add(it.value());
                if (it.value().is_array())
                    for (const auto& v : it.value()) add(v);
            }
            Collect(it.value(), file, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) Collect(v, file, out);
    }
}

// Every sprite key the content names, and the keys the code sets where content leaves a field
// as it is.
KeyUses SpriteKeys() {
    KeyUses keys;
    const std::filesystem::path root = engine::content::ContentRoot();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        const std::string file = entry.path().lexically_relative(root).generic_string();
        if (j.is_discarded()) {
            ADD_FAILURE() << file << " does not parse";
            continue;
        }
        Collect(j, file, keys);
    }
    const BukuKostMenu book;
    const RedeemCodeMenu redeem;
    for (const std::string& key : {book.ActiveStarIcon, book.InactiveStarIcon, redeem.MoneyIcon, redeem.NoAdsIcon})
        keys[key].insert("(code)");
    return keys;
}

TEST(IconKeys, EverySpriteKeyTheGameDrawsHasAPicture) {
    Harness h;
    ASSERT_FALSE(ItemReference::Shared().Items.empty());
    const KeyUses keys = SpriteKeys();
    ASSERT_GT(keys.size(), 200u) << "the walk finds the content's sprite keys";
    int models = 0, pictures = 0;
    for (const auto& [key, files] : keys) {
        if (key.front() == '#') continue;  // a colour in a list beside the keys
        SCOPED_TRACE(key + " (in " + *files.begin() + ")");
        const std::string model = engine::IconModels::ModelOf(key);
        if (!model.empty()) {
            EXPECT_TRUE(engine::content::Prefab::Find(model).valid()) << "its model " << model << " is not there";
            ++models;
            continue;
        }
        const std::filesystem::path file = engine::IconCache::PictureFile(key);
        if (file.empty()) {
            ADD_FAILURE() << "no model and no picture: it would show a lettered tile";
            continue;
        }
        const std::vector<uint8_t> px = engine::TextureLibrary::Decode(file);
        ASSERT_EQ(px.size(), static_cast<size_t>(engine::TextureLibrary::kSize) * engine::TextureLibrary::kSize * 4)
            << file << " does not decode";
        // A pictogram on a clear ground: a transparent corner, a solid figure in the middle.
        EXPECT_EQ(px[3], 0) << file << ": the corner is not clear";
        size_t solid = 0;
        for (size_t i = 3; i < px.size(); i += 4) solid += px[i] == 255;
        EXPECT_GT(solid, px.size() / 4 / 5) << file << ": the figure barely shows";
        ++pictures;
    }
    EXPECT_GT(models, 100) << "items and skins are pictured from their models";
    EXPECT_GT(pictures, 60) << "the menus' own signs are pictures";
}

// A key finds its picture whatever its case, with folders as the key's path parts, through the
// table of keys that share a picture; nothing outside the icon folder is ever reached.
TEST(IconKeys, AKeyFindsItsPictureByCaseFolderAndAlias) {
    Harness h;
    const std::filesystem::path icons = engine::content::ContentRoot() / "icons";
    struct Case {
        const char* key;
        const char* file;  // relative to content/icons; empty: none
    };
    const Case cases[] = {
        {"Icon_Money", "Icon_Money.png"},
        {"icon_money", "Icon_Money.png"},
        {"ICON_DIAMOND", "Icon_Diamond.png"},
        {"icon_room", "Icon_Room.png"},
        {"business/penjaga_loket", "business/penjaga_loket.png"},
        {"Business/Penjaga_Loket", "business/penjaga_loket.png"},
        {"tenants/portrait_wanita_2", "tenants/portrait_wanita_2.png"},
        {"NoAds", "Icon_NoAds.png"},
        {"Robot", "business/penjaga_warung_robot.png"},
        {"Icon_TrashCan", "Icon_Trash.png"},
        {"icon_slot_trashcan", "Icon_Trash.png"},
        {"", ""},
        {"Icon_Mony", ""},
        {"business", ""},
        {"business/", ""},
        {"Icon_Money.png", ""},
        {"./Icon_Money", ""},
        {"icons/Icon_Money", ""},
        {"business/../Icon_Money", ""},
        {"business\\penjaga_loket", ""},
        {"../textures/Tex_Brick", ""},
        {"..", ""},
        {"/etc/passwd", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::filesystem::path found = engine::IconCache::PictureFile(c.key);
        if (*c.file) EXPECT_EQ(found, icons / c.file);
        else EXPECT_TRUE(found.empty()) << found;
    }
}

// A key with no picture (a modder's typo) is named in the log once, however often it is
// drawn, and gets no texture, so the drawer shows its lettered tile. No GL call is made for it.
TEST(IconKeys, AnUnknownKeyIsNamedOnce) {
    Harness h;  // captures the log
    engine::Log::ClearCaptured();
    {
        engine::IconCache cache;
        EXPECT_EQ(cache.Get("Icon_Mony"), 0u);
        EXPECT_EQ(cache.Get("Icon_Mony"), 0u);
        EXPECT_EQ(cache.Get(""), 0u) << "no sprite is no image, not a typo";
    }
    EXPECT_EQ(engine::Log::Count("\"Icon_Mony\""), 1u);
    EXPECT_EQ(engine::Log::Count("no picture for the sprite"), 1u);
}

}  // namespace
}  // namespace griya::test
