/*
 * Chooses, wears and saves the player's skin. Awake indexes the listed skins by key, Start picks
 * one from the save record, and a frame later SetSkin builds it; later changes go through SetSkin
 * too. Each build makes a temporary template, copies its mesh pieces under the two bodies and
 * destroys it. Skins are passed around as raw pointers and compared by address, so the assets
 * behind SkinRefs and DefaultSkin have to stay loaded.
 */
#include "world/skins/PlayerSkinController.h"

#include "core/core/Instance.h"
#include "core/core/SolvaneTransformExtension.h"
#include "engine/base/Frame.h"
#include "engine/base/Runtime.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/Instantiate.h"
#include "state/data/UserData.h"

GRIYA_COMPONENT(PlayerSkinController);
GRIYA_DEFINITIONS(PlayerSkin);

namespace {

Solvane::Data::UserData* User() { return Instance::Find<Solvane::Data::UserData>(); }

// Copies one piece of the mesh group under `parent` with its local pose reset.
void CopyPiece(engine::Transform& piece, engine::Transform& parent) {
    engine::GameObject* copy = engine::content::Instantiate(piece.gameObject(), &parent);
    if (!copy) return;
    copy->SetActive(true);
    copy->transform().SetLocalPosition(engine::Vec3(0.0f));
    copy->transform().SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy->transform().SetLocalScale(engine::Vec3(1.0f));
}

}  // namespace

// Null until Awake has registered an instance, so callers have to check.
PlayerSkinController* PlayerSkinController::Main() {
    return Instance::Has<PlayerSkinController>() ? Instance::Get<PlayerSkinController>() : nullptr;
}

void PlayerSkinController::Awake() {
    // The index is filled before the instance is registered, so Ref works for whoever finds it
    // through Main. When two skins share a key, emplace keeps the first.
    for (const auto& s : SkinRefs)
        if (s) references.emplace(s->Key, s.get());
    Instance::Set(this);
}

const PlayerSkin* PlayerSkinController::Ref(const std::string& skinKey) const {
    auto it = references.find(skinKey);
    return it == references.end() ? nullptr : it->second;
}

// Rebuilds the list in the record's order; a key stored twice gives two entries, and without user
// data the list is empty.
void PlayerSkinController::SyncOwnedSkins() {
    OwnedSkins.clear();
    if (auto* user = User())
        for (const auto& key : user->OwnedSkins)
            if (const PlayerSkin* s = Ref(key)) OwnedSkins.push_back(s);
}

void PlayerSkinController::Start() {
    SyncOwnedSkins();
    // Set here although the body is built a frame later, so IsFatSkin and a waiting PlayerDoll
    // already see the choice.
    CurrentSkin = DefaultSkin.get();
    if (auto* user = User())
        if (const PlayerSkin* saved = Ref(user->CurrentSkin)) CurrentSkin = saved;
    // A default that names no listed skin: wear the first one instead of nothing.
    if (!CurrentSkin && !SkinRefs.empty()) CurrentSkin = SkinRefs.front().get();
    // Stays off until WearOnNextFrame has put the body in place.
    if (FirstPersonAnimator) FirstPersonAnimator->SetEnabled(false);
    StartCoroutine(WearOnNextFrame());
}

engine::Routine PlayerSkinController::WearOnNextFrame() {
    co_yield engine::WaitForNextFrame{};
    if (CurrentSkin) SetSkin(*CurrentSkin);
    else engine::Log::Error("PlayerSkinController: no skin to wear");
    if (FirstPersonAnimator) FirstPersonAnimator->SetEnabled(true);
}

// The animator is taken by value because the routine outlives the call that started it.
engine::Routine PlayerSkinController::ReenableNextFrame(engine::Ref<engine::Animator> anim) {
    co_yield engine::WaitForNextFrame{};
    if (anim) anim->SetEnabled(true);
}

engine::Transform* PlayerSkinController::MeshGroup(engine::GameObject& skinRoot) {
    engine::Transform& t = skinRoot.transform();
    if (t.childCount() == 0) return nullptr;
    // Children "mixamorig:Hips" and a mesh give the mesh; "mixamorig:Hips" alone gives null, which
    // SetSkin reports as an error.
    if (t.GetChild(0)->gameObject().name == "mixamorig:Hips") return t.childCount() > 1 ? t.GetChild(1) : nullptr;
    return t.GetChild(0);
}

void PlayerSkinController::SetSkin(const PlayerSkin& skin) {
    // Listeners run before CurrentSkin changes: the argument is the new skin, while the field
    // still holds the previous one.
    OnSkinChanged.Invoke(skin);
    CurrentSkin = &skin;
    if (auto* user = User()) {
        user->CurrentSkin = skin.Key;
        user->Save();
    }
    if (ThirdPersonAnimator) ThirdPersonAnimator->SetFloat("IsFat", skin.Type == SkinType::Fat ? 1.0f : 0.0f);
    // Both bodies are emptied first, or the old pieces would remain beside the new ones.
    if (TPBody) SolvaneTransformExtension::ClearChild(*TPBody);
    if (FPBody) SolvaneTransformExtension::ClearChild(*FPBody);
    // The template is built once, inactive, to copy its pieces from, and dropped again.
    engine::GameObject* built = engine::content::Instantiate(skin.SkinObject);
    if (!built) {
        engine::Log::Error("PlayerSkinController: skin " + skin.Key + " has no body");
        return;
    }
    built->SetActive(false);
    if (engine::Transform* group = MeshGroup(*built); group && group->childCount() >= 2) {
        engine::Transform* first = group->GetChild(0);
        // A first piece whose name ends in 'g' is taken as the arms; otherwise the second is,
        // without a look at its name. The empty test comes first because back() on an empty string
        // is undefined.
        engine::Transform* arms = !first->gameObject().name.empty() && first->gameObject().name.back() == 'g'
                                      ? first
                                      : group->GetChild(1);
        if (FPBody) CopyPiece(*arms, *FPBody);
        if (TPBody) {
            CopyPiece(*group->GetChild(0), *TPBody);
            CopyPiece(*group->GetChild(1), *TPBody);
        }
    } else {
        engine::Log::Error("PlayerSkinController: skin " + skin.Key + " needs a mesh group of two pieces");
    }
    engine::Runtime::Current().DestroyImmediate(built);
    if (ThirdPersonAnimator) {
        // Off for the rest of this frame and on again in the next, once the new pieces are in
        // place.
        ThirdPersonAnimator->SetEnabled(false);
        StartCoroutine(ReenableNextFrame(ThirdPersonAnimator));
    }
}
