#pragma once
// Gives a walking pedestrian a body of its own: a coin toss picks a man or a woman, then one
// body of that list; the body is made under SkinParent (replacing what was there), gets the
// walking controller and becomes the body the pedestrian's AnimationSetter moves.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/content/Prefab.h"

class PedestrianRandomizer : public engine::Behaviour {
public:
    std::vector<engine::content::Prefab> FemaleSkins, MaleSkins;
    engine::Ref<engine::Transform> SkinParent;
    std::string AnimController;  // an animator controller's content key

    template <class V>
    void Visit(V& v) {
        v("FemaleSkins", FemaleSkins);
        v("MaleSkins", MaleSkins);
        v("SkinParent", SkinParent);
        v("AnimController", AnimController);
    }

    void Randomize();
    void ChangeSkin(bool isMale, int skinIdx);
};
