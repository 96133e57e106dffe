#pragma once
// Puts a tenant's skin model under its skin parent from the saved gender and model index, and
// gives the tenant its portrait. An index beyond the model list wraps around it.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Object.h"

namespace engine {
class Transform;
}

class TenantRandomizer : public engine::Behaviour {
public:
    bool IsSpecialTenant = false;
    bool IsTenant = true;
    std::vector<std::string> FemaleSkins;  // prefab keys
    std::vector<std::string> MaleSkins;
    std::vector<std::string> FemaleIcons;  // portrait sprite keys
    std::vector<std::string> MaleIcons;
    engine::Ref<engine::Transform> SkinParent;
    std::string AnimController;
    bool visualShown = true;

    template <class V>
    void Visit(V& v) {
        v("IsSpecialTenant", IsSpecialTenant);
        v("IsTenant", IsTenant);
        v("FemaleSkins", FemaleSkins);
        v("MaleSkins", MaleSkins);
        v("FemaleIcons", FemaleIcons);
        v("MaleIcons", MaleIcons);
        v("SkinParent", SkinParent);
        v("AnimController", AnimController);
    }

    void Start() override;
    void ChangeSkin(bool isMale, int skinIndex);
    void ToggleVisual(bool show);
};
