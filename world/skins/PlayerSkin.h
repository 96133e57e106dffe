#pragma once
// One player skin of the store: a body the player can wear. Bought and rewarded skins are
// kept by key in UserData.OwnedSkins; "Default" is the skin every player starts with.
#include <span>
#include <string>

#include "engine/content/Prefab.h"
#include "engine/data/Visit.h"

enum class SkinType { Male = 0, Mascular = 1, Fat = 2, Kid = 3, Female = 4 };

template <>
struct engine::data::EnumNames<SkinType> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {
            {"Male", 0}, {"Mascular", 1}, {"Fat", 2}, {"Kid", 3}, {"Female", 4}};
        return n;
    }
};

struct PlayerSkin {
    static constexpr const char* kContentPath = "world/skins";

    std::string Key;
    std::string Name;
    std::string Icon;
    SkinType Type = SkinType::Male;
    // The body the player wears: built from primitives, laid out as the rig expects.
    engine::content::Prefab SkinObject;

    template <class V>
    void Visit(V& v) {
        v("Key", Key);
        v("Name", Name);
        v("Icon", Icon);
        v("Type", Type);
        v("SkinObject", SkinObject);
    }
};
