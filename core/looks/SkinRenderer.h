#pragma once
// Data-only stand-in for a skinned renderer: the mesh (by content key) and material one
// part of a character model shows. The looks controller writes these; a renderer that can
// draw skinned meshes reads them.
#include <string>

#include "engine/base/Component.h"
#include "engine/render/Material.h"

class SkinRenderer : public engine::Behaviour {
public:
    std::string mesh;
    engine::Material material;

    template <class V>
    void Visit(V& v) {
        v("mesh", mesh);
        v("material", material);
    }
};
