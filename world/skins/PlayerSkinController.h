#pragma once
// The skin the player wears: the worn skin's body is copied under both player bodies (the
// mesh group's arms for the first person, both pieces for the third) and its key is saved
// in UserData.CurrentSkin by every SetSkin, the one a frame after start included. A saved
// key that names no skin leaves the designer default on (or, without a usable default, the
// first listed skin); owned keys that name no skin are left out.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/content/Asset.h"
#include "world/skins/PlayerSkin.h"

class PlayerSkinController : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> ThirdPersonAnimator;
    engine::Ref<engine::Animator> FirstPersonAnimator;
    engine::Ref<engine::Transform> TPBody;
    engine::Ref<engine::Transform> FPBody;
    engine::Ref<engine::Transform> TPAnimRoot;
    engine::Ref<engine::Transform> FPAnimRoot;
    std::vector<engine::content::Asset<PlayerSkin>> SkinRefs;
    // The designer's default skin.
    engine::content::Asset<PlayerSkin> DefaultSkin;

    template <class V>
    void Visit(V& v) {
        v("ThirdPersonAnimator", ThirdPersonAnimator);
        v("FirstPersonAnimator", FirstPersonAnimator);
        v("TPBody", TPBody);
        v("FPBody", FPBody);
        v("TPAnimRoot", TPAnimRoot);
        v("FPAnimRoot", FPAnimRoot);
        v("SkinRefs", SkinRefs);
        v("CurrentSkin", DefaultSkin);
    }

    std::map<std::string, const PlayerSkin*> references;
    std::vector<const PlayerSkin*> OwnedSkins;
    const PlayerSkin* CurrentSkin = nullptr;
    engine::Event<const PlayerSkin&> OnSkinChanged;

    static PlayerSkinController* Main();

    bool IsFatSkin() const { return CurrentSkin && CurrentSkin->Type == SkinType::Fat; }
    const PlayerSkin* Ref(const std::string& skinKey) const;
    void SyncOwnedSkins();
    void SetSkin(const PlayerSkin& skin);

    void Awake() override;
    void Start() override;

    // The mesh group of a built skin template: the second child when the first is the rig
    // root ("mixamorig:Hips"), else the first.
    static engine::Transform* MeshGroup(engine::GameObject& skinRoot);

private:
    engine::Routine WearOnNextFrame();
    engine::Routine ReenableNextFrame(engine::Ref<engine::Animator> anim);
};
