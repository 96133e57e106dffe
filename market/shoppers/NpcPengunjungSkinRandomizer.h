#pragma once
// Puts a random body on a shopper one frame after it starts: a body template drawn from the
// male or female list by the shopper's gender, under SkinParent, its animator given the
// shared controller (root motion off) and handed to the shopper's animation wrapper.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Object.h"

namespace engine {
class Transform;
}

class NpcPengunjungSkinRandomizer : public engine::Behaviour {
public:
    bool IsSpecialTenant = false;  // kept for the template; nothing reads it
    bool IsTenant = false;
    std::vector<std::string> MaleSkins;  // body prefab keys
    std::vector<std::string> FemaleSkins;
    engine::Ref<engine::Transform> SkinParent;
    std::string AnimController;

    template <class V>
    void Visit(V& v) {
        v("IsSpecialTenant", IsSpecialTenant);
        v("IsTenant", IsTenant);
        v("MaleSkins", MaleSkins);
        v("FemaleSkins", FemaleSkins);
        v("SkinParent", SkinParent);
        v("AnimController", AnimController);
    }

    void Start() override;
    void ChangeSkin(bool isMale);
    void ToggleVisual(bool ShowVisual);
};
