/*
 * Builds the item catalogue from content files and answers lookups by key. Load parses into a
 * temporary set of definitions, tests the keys against those already listed, and only then moves
 * the definitions in. Items holds plain pointers to objects that owned_ keeps alive, so the two
 * grow together. Shared fills one catalogue on first use, and FindItemDefinition reads from it.
 */
#include "state/items/ItemReference.h"

#include "engine/base/Log.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/Family.h"
#include "state/items/ItemModel.h"

using ItemFamily = engine::content::Family<InventoryItem>;

std::unique_ptr<InventoryItem> ItemReference::MakeOfType(std::string_view type) {
    const auto* member = ItemFamily::Instance().Find(type);
    return member ? member->make() : nullptr;
}

bool ItemReference::Load(const std::filesystem::path& path, std::string& error) {
    engine::content::FamilyDefinitions<InventoryItem> loaded;
    if (!loaded.Load(path, "InventoryItem", error)) return false;
    // All keys are tested before the first definition is moved, so a clash returns false with
    // Items and owned_ unchanged.
    for (const auto& e : loaded.Entries())
        if (Find(e->key)) {
            error = "item key '" + e->key + "' is used twice: in an earlier catalogue and in " +
                    engine::content::DisplayPath(e->file);
            return false;
        }
    for (auto& e : loaded.Release()) {
        NameGeneratedModel(*e->value);
        // The raw pointer is taken before the move empties e->value; it stays valid because moving
        // a unique_ptr does not move the object.
        Items.push_back(e->value.get());
        owned_.push_back(std::move(e->value));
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
        // Set before loading, so a failed load is logged once and not retried; later calls get the
        // catalogue without its definitions.
        loaded = true;
        std::string error;
        if (!shared.Load(engine::content::ContentPath(kContentPath), error)) engine::Log::Error(error);
    }
    return shared;
}

const InventoryItem* FindItemDefinition(std::string_view key) { return ItemReference::Shared().Find(key); }

namespace {

bool CheckItems(const std::filesystem::path& file, std::string& error) {
    // A fresh catalogue keeps the check from clashing with keys that Shared already holds.
    ItemReference catalogue;
    return catalogue.Load(file, error);
}

}  // namespace

GRIYA_CONTENT_TYPE("items", "InventoryItem", CheckItems);
