/*
 * Travel leaves the destination on the session board, and a later Start reads it in a coroutine
 * and respawns the player there. With no session or no message the player is left where he is.
 */
#include "world/map/PlayerSpawnPosition.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "state/session/Session.h"
#include "world/player/PlayerController.h"

GRIYA_COMPONENT(PlayerSpawnPosition);

namespace {
Session* Board() { return Instance::Has<Session>() ? Instance::Get<Session>() : nullptr; }
}  // namespace

void PlayerSpawnPosition::Start() { StartCoroutine(SpawnAfterTwoFrames()); }

engine::Routine PlayerSpawnPosition::SpawnAfterTwoFrames() {
    co_yield engine::WaitForNextFrame{};
    co_yield engine::WaitForNextFrame{};
    Session* board = Board();
    if (!board || !board->HasMessage(kMessage)) co_return;
    // A message that yields no bool counts as the village.
    const bool city = board->GetMessageAs<bool>(kMessage).value_or(false);
    if (!Player) Player = PlayerController::Main();
    const engine::Ref<engine::Transform>& point = city ? KotaSpawnPos : KampungSpawnPos;
    if (Player && point) Player->Respawn(*point);
}

void PlayerSpawnPosition::Travel(bool toCity) {
    // Without a session the trip is dropped silently, so no arrival side is recorded.
    if (Session* board = Board()) board->Send(kMessage, toCity);
}
