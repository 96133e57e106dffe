#pragma once
// The primitive shapes scenes are built from. Sizes follow the usual engine units: a unit
// box, a sphere of diameter 1, a capsule and a cylinder 2 high and 1 wide (all centred on
// the origin), a 10 x 10 plane on XZ facing up, and a 1 x 1 quad on XY facing -Z.
#include "engine/data/Visit.h"
#include <optional>
#include <string_view>

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

inline constexpr int kPrimitiveTypeCount = 6;

inline std::string_view PrimitiveTypeName(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Box: return "Box";
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Capsule: return "Capsule";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Plane: return "Plane";
        case PrimitiveType::Quad: return "Quad";
    }
    return "Box";
}

// "Box" (or "Cube"), "Sphere", ... ; nothing for an unknown name.
inline std::optional<PrimitiveType> ParsePrimitiveType(std::string_view name) {
    if (name == "Cube") return PrimitiveType::Box;
    for (int i = 0; i < kPrimitiveTypeCount; ++i)
        if (PrimitiveTypeName(static_cast<PrimitiveType>(i)) == name) return static_cast<PrimitiveType>(i);
    return std::nullopt;
}

}  // namespace engine

template <>
struct engine::data::EnumNames<engine::PrimitiveType> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4}, {"Quad", 5}, {"Cube", 0}};
        return n;
    }
};
