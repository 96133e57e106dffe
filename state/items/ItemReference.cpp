#include "state/items/ItemReference.h"

#include <functional>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ContentRoot.h"
#include "engine/data/Json.h"
#include "state/items/ExteriorItem.h"
#include "state/items/FurnitureItem.h"
#include "state/items/QuestItem.h"
#include "state/items/SideIncomeItem.h"
#include "state/items/VisualItem.h"
#include "state/items/WallpaperItem.h"

namespace {

using Decoder = std::function<std::unique_ptr<InventoryItem>(const engine::data::Json&, std::string&)>;

template <class T>
Decoder DecoderOf() {
    return [](const engine::data::Json& j, std::string& error) -> std::unique_ptr<InventoryItem> {
        auto item = std::make_unique<T>();
        if (!j.is_null()) {
            auto status = engine::data::FromJsonValue(j, *item);
            if (!status) {
                error = status.ToString();
                return nullptr;
            }
        }
        return item;
    };
}

const std::map<std::string, Decoder, std::less<>>& Decoders() {
    static const std::map<std::string, Decoder, std::less<>> table = {
        {"InventoryItem", DecoderOf<InventoryItem>()},
        {"KostDesignItem", DecoderOf<KostDesignItem>()},
        {"FurnitureItem", DecoderOf<FurnitureItem>()},
        {"BedItem", DecoderOf<BedItem>()},
        {"CarpetItem", DecoderOf<CarpetItem>()},
        {"CouchItem", DecoderOf<CouchItem>()},
        {"CupboardItem", DecoderOf<CupboardItem>()},
        {"DeskItem", DecoderOf<DeskItem>()},
        {"FanItem", DecoderOf<FanItem>()},
        {"FridgeItem", DecoderOf<FridgeItem>()},
        {"HangerItem", DecoderOf<HangerItem>()},
        {"KitchenItem", DecoderOf<KitchenItem>()},
        {"ShowerItem", DecoderOf<ShowerItem>()},
        {"TrashCanItem", DecoderOf<TrashCanItem>()},
        {"TVItem", DecoderOf<TVItem>()},
        {"WallpaperItem", DecoderOf<WallpaperItem>()},
        {"ExteriorItem", DecoderOf<ExteriorItem>()},
        {"SideIncomeItem", DecoderOf<SideIncomeItem>()},
        {"QuestItem", DecoderOf<QuestItem>()},
        {"TamanItem", DecoderOf<TamanItem>()},
        {"MesinCuciItem", DecoderOf<MesinCuciItem>()},
        {"LoketSkin", DecoderOf<LoketSkin>()},
        {"WarungSkin", DecoderOf<WarungSkin>()},
        {"GerbangSkin", DecoderOf<GerbangSkin>()},
        {"ExternalToiletSkin", DecoderOf<ExternalToiletSkin>()},
        {"PasarSkin", DecoderOf<PasarSkin>()},
        {"PasarLogo", DecoderOf<PasarLogo>()},
        {"WallpaperSkin", DecoderOf<WallpaperSkin>()},
        {"CarpetSkin", DecoderOf<CarpetSkin>()},
        {"PillarSkin", DecoderOf<PillarSkin>()},
        {"EscallatorSkin", DecoderOf<EscallatorSkin>()},
        {"HangingDecorationSkin", DecoderOf<HangingDecorationSkin>()},
    };
    return table;
}

}  // namespace

std::unique_ptr<InventoryItem> ItemReference::MakeOfType(std::string_view type) {
    auto it = Decoders().find(type);
    if (it == Decoders().end()) return nullptr;
    std::string ignored;
    return it->second(engine::data::Json(), ignored);
}

bool ItemReference::Load(const std::filesystem::path& path, std::string& error) {
    namespace content = engine::content;
    auto files = content::ListFiles(path, ".json");
    if (files.empty() && !std::filesystem::exists(path)) {
        error = content::DisplayPath(path) + ": no such file or folder";
        return false;
    }
    std::vector<std::unique_ptr<InventoryItem>> added;
    std::map<std::string, std::string, std::less<>> keys;  // key -> file, for the duplicate message
    for (const auto* item : Items) keys.emplace(item->Key, "an earlier catalogue");
    for (const auto& file : files) {
        engine::data::Json doc;
        if (!content::ReadJsonFile(file, doc, error)) return false;
        const std::string where = content::DisplayPath(file);
        if (doc.is_object() && doc.contains("items")) doc = doc["items"];
        if (!doc.is_array()) {
            error = where + ": expected a list of item definitions";
            return false;
        }
        for (size_t i = 0; i < doc.size(); ++i) {
            const auto& j = doc[i];
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (!j.is_object() || !j.contains("Key") || !j["Key"].is_string() ||
                j["Key"].get_ref<const std::string&>().empty()) {
                error = at + ": an item needs a text \"Key\"";
                return false;
            }
            const std::string& key = j["Key"].get_ref<const std::string&>();
            std::string type = "InventoryItem";
            if (j.contains("type")) {
                if (!j["type"].is_string()) {
                    error = at + " '" + key + "': \"type\" must be a text";
                    return false;
                }
                type = j["type"].get<std::string>();
            }
            auto dec = Decoders().find(type);
            if (dec == Decoders().end()) {
                error = at + " '" + key + "': unknown item type '" + type + "'";
                return false;
            }
            if (auto other = keys.find(key); other != keys.end()) {
                error = "item key '" + key + "' is used twice: in " + other->second + " and in " + where;
                return false;
            }
            std::string why;
            auto item = dec->second(j, why);
            if (!item) {
                error = at + " '" + key + "': " + why;
                return false;
            }
            keys.emplace(key, where);
            added.push_back(std::move(item));
        }
    }
    for (auto& item : added) {
        Items.push_back(item.get());
        owned_.push_back(std::move(item));
    }
    return true;
}

const InventoryItem* ItemReference::Find(std::string_view key) const {
    for (const auto* item : Items)
        if (item && item->Key == key) return item;
    return nullptr;
}

ItemReference& ItemReference::Shared() {
    static ItemReference shared;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        std::string error;
        if (!shared.Load(engine::content::ContentPath(kContentPath), error)) engine::Log::Error(error);
    }
    return shared;
}

const InventoryItem* FindItemDefinition(std::string_view key) { return ItemReference::Shared().Find(key); }
