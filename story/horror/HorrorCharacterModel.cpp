/*
 * Forwards the body controller's bool and float animation events to this model's animator between
 * OnEnable and OnDisable.
 */
#include "story/horror/HorrorCharacterModel.h"

#include "engine/content/ComponentRegistry.h"
#include "world/player/ThirdPersonController.h"

GRIYA_COMPONENT(HorrorCharacterModel);

void HorrorCharacterModel::OnEnable() {
    ThirdPersonController* body = thirdPersonController.get();
    if (!body) return;
    // The listeners keep this copy, so a change of Anim takes effect at the next enabling.
    engine::Ref<engine::Animator> anim = Anim;
    bool_ = body->OnBoolAnim.Add(this, [anim](const std::string& name, bool value) {
        if (anim) anim->SetBool(name, value);
    });
    float_ = body->OnFloatAnim.Add(this, [anim](const std::string& name, float value) {
        if (anim) anim->SetFloat(name, value);
    });
}

void HorrorCharacterModel::OnDisable() {
    // Removal needs the same controller that OnEnable used, since the ids belong to its events.
    ThirdPersonController* body = thirdPersonController.get();
    if (!body) return;
    body->OnBoolAnim.Remove(bool_);
    body->OnFloatAnim.Remove(float_);
}
