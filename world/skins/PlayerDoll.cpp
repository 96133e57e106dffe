/*
 * Dresses a separate body in the worn skin by building the skin's prefab, copying two mesh pieces
 * under TPBody and dropping the rest. Sync runs as a coroutine because the skin controller may not
 * exist or may have no skin yet; the rain is moved before that wait. currentSkin records what
 * SetSkin last put on, which lets a later Sync skip the rebuild.
 */
#include "world/skins/PlayerDoll.h"

#include "core/core/SolvaneTransformExtension.h"
#include "engine/base/Runtime.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "world/clock/Rain.h"
#include "world/player/PlayerController.h"
#include "world/skins/PlayerSkin.h"
#include "world/skins/PlayerSkinController.h"

GRIYA_COMPONENT(PlayerDoll);

namespace {

void CopyPiece(engine::Transform& piece, engine::Transform& parent) {
    engine::GameObject* copy = engine::content::Instantiate(piece.gameObject(), &parent);
    if (!copy) return;
    copy->SetActive(true);
    // The pose is reset so the piece sits at its new parent's origin at scale 1, whatever offset
    // it had in the template.
    copy->transform().SetLocalPosition(engine::Vec3(0.0f));
    copy->transform().SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy->transform().SetLocalScale(engine::Vec3(1.0f));
}

void PointRainAt(PlayerController* player, engine::Transform& pivot) {
    if (!player || !player->RainFX) return;
    if (auto* rain = player->RainFX->GetComponent<Rain>()) rain->Pivot = &pivot;
}

}  // namespace

void PlayerDoll::SetSkin(const PlayerSkin& skin) {
    currentSkin = &skin;
    if (TPBody) SolvaneTransformExtension::ClearChild(*TPBody);
    ++Builds;
    engine::GameObject* built = engine::content::Instantiate(skin.SkinObject);
    if (!built) return;
    built->SetActive(false);
    if (engine::Transform* group = PlayerSkinController::MeshGroup(*built); group && group->childCount() >= 2 && TPBody) {
        CopyPiece(*group->GetChild(0), *TPBody);
        CopyPiece(*group->GetChild(1), *TPBody);
    }
    // The pieces under TPBody are copies, so the template can go at once.
    engine::Runtime::Current().DestroyImmediate(built);
    if (ThirdPersonAnimator) {
        ThirdPersonAnimator->SetEnabled(false);
        StartCoroutine(ReenableNextFrame());
    }
}

engine::Routine PlayerDoll::ReenableNextFrame() {
    co_yield engine::WaitForNextFrame{};
    if (ThirdPersonAnimator) ThirdPersonAnimator->SetEnabled(true);
}

void PlayerDoll::Sync() {
    // A Sync that is still waiting is replaced, so repeated calls leave one routine running.
    if (syncRoutine_.running()) StopCoroutine(syncRoutine_);
    syncRoutine_ = StartCoroutine(SyncRoutine());
}

engine::Routine PlayerDoll::SyncRoutine() {
    if (!Player) Player = PlayerController::Main();
    PointRainAt(Player.get(), transform());
    PlayerSkinController* skins = PlayerSkinController::Main();
    while (!skins || !skins->CurrentSkin) {
        co_yield engine::WaitForNextFrame{};
        // Looked up again each frame, so a controller that registers during the wait is found.
        skins = PlayerSkinController::Main();
    }
    if (skins->CurrentSkin != currentSkin) SetSkin(*skins->CurrentSkin);
}

void PlayerDoll::SyncOut() {
    if (!Player) Player = PlayerController::Main();
    if (Player) PointRainAt(Player.get(), Player->transform());
}
