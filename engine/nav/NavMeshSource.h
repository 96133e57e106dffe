#pragma once
// Marks how an object and its children take part in the navmesh bake. Without a marker,
// every solid static collider counts: its upward faces are walkable where the slope allows,
// the rest is an obstacle.
#include <span>

#include "engine/base/Component.h"
#include "engine/content/FieldVisitor.h"

namespace engine {

enum class NavMeshSourceMode { Walkable = 0, NotWalkable = 1, Ignore = 2 };

class NavMeshSource : public Behaviour {
public:
    NavMeshSourceMode mode = NavMeshSourceMode::Walkable;
    int area = 0;  // navigation area of walkable faces (0 "Walkable", 2 "Jump", 3.. designer areas)

    template <class V>
    void Visit(V& v) {
        v("mode", mode);
        v("area", area);
    }
};

}  // namespace engine

// Scenes write the mode by name ("NotWalkable").
template <>
struct engine::content::EnumNames<engine::NavMeshSourceMode> {
    static std::span<const EnumName> Get() {
        static const EnumName names[] = {{"Walkable", 0}, {"NotWalkable", 1}, {"Ignore", 2}};
        return names;
    }
};
