#pragma once
// The catalogue of every item definition. The shared catalogue is read from content/items/
// on first use: each file holds a list of definitions, each with a "type" (its family's
// class name, "InventoryItem" when absent) and the family's fields. Keys are unique across
// the catalogue; a duplicate or an unknown type is an error naming the file.
//
// The storage builds its key table from Items; tests and tools may make their own catalogue
// and Add definitions to it.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "state/items/InventoryItem.h"

class ItemReference {
public:
    static constexpr const char* kContentPath = "items";

    // Every definition, in catalogue order (files by path, entries in file order).
    std::vector<const InventoryItem*> Items;

    ItemReference() = default;
    ItemReference(const ItemReference&) = delete;
    ItemReference& operator=(const ItemReference&) = delete;

    // Adds the definitions of every *.json file below `path`. All or nothing.
    bool Load(const std::filesystem::path& path, std::string& error);
    // Keeps a copy of the definition and lists it; returns the kept copy.
    template <class T>
    T& Add(T item) {
        auto owned = std::make_unique<T>(std::move(item));
        T& ref = *owned;
        owned_.push_back(std::move(owned));
        Items.push_back(&ref);
        return ref;
    }
    // The listed definition of a key, or null.
    const InventoryItem* Find(std::string_view key) const;

    // Makes a default definition of a family by class name; null for an unknown name.
    static std::unique_ptr<InventoryItem> MakeOfType(std::string_view type);

    static ItemReference& Shared();

private:
    std::vector<std::unique_ptr<InventoryItem>> owned_;
};
