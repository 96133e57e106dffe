/*
 * Runs a timer that restarts itself and, after each wait, makes a thief if the player is near and
 * has enough money. Trigger events and a bounds test each frame both write isPlayerInRadius, which
 * SpawnMaling reads when the wait ends. The count of thieves is shared: it goes up here, and each
 * thief lowers it in its own OnDisable.
 */
#include "business/thief/PencuriManager.h"

#include "engine/base/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/Collider.h"
#include "state/currency/Money.h"
#include "world/player/PlayerController.h"

GRIYA_COMPONENT(PencuriManager);

void PencuriManager::Start() {
    Initialize();
    DelayRandomSpawnMaling();
}

bool PencuriManager::IsPlayer(const engine::Collider* other) {
    if (!other) return false;
    if (other->gameObject().GetComponent<PlayerController>()) return true;
    // The player's bodies sit beside its controller under one root.
    PlayerController* player = PlayerController::Main();
    return player && other->transform().root() == player->transform().root();
}

void PencuriManager::Update() {
    PlayerController* player = PlayerController::Main();
    if (!player) return;
    auto* volume = GetComponent<engine::Collider>();
    // Without an active trigger volume the flag keeps the value the events last gave it.
    if (!volume || !volume->isTrigger || !volume->isActiveAndEnabled()) return;
    isPlayerInRadius = volume->bounds().Contains(player->transform().position());
}

void PencuriManager::OnTriggerEnter(engine::Collider* other) {
    if (IsPlayer(other)) isPlayerInRadius = true;
}

void PencuriManager::OnTriggerExit(engine::Collider* other) {
    if (IsPlayer(other)) isPlayerInRadius = false;
}

bool PencuriManager::CheckPlayerMoney() { return Money::Main() > kMoneyThreshold; }

NpcPencuri* PencuriManager::SpawnMaling() {
    if (currentNpcInScene >= maxNpcSpawn || !isPlayerInRadius || !templateNpcPencuri || !posisiSpawn) return nullptr;
    engine::GameObject* copy =
        engine::content::Instantiate(templateNpcPencuri->gameObject(), posisiSpawn->position(), posisiSpawn->rotation(),
                                     posisiSpawn.get());
    if (!copy) return nullptr;
    auto* thief = copy->GetComponent<NpcPencuri>();
    if (!thief) {
        engine::Destroy(copy);
        return nullptr;
    }
    // The link is set before the thief is switched on, so that its OnDisable finds the count to
    // lower.
    thief->pencuriManager = engine::Ref<PencuriManager>(this);
    ++currentNpcInScene;
    copy->SetActive(true);
    return thief;
}

void PencuriManager::DelayRandomSpawnMaling() {
    [](PencuriManager* m, engine::CancellationToken token) -> engine::Task<bool> {
        // The maximum is excluded: the default 15 to 45 gives waits of 15 to 44 seconds.
        const int seconds = engine::Random::Range(m->intervalSpawn.min, m->intervalSpawn.max);
        co_await engine::Delay(seconds * 1000, token);
        if (CheckPlayerMoney()) m->SpawnMaling();
        m->DelayRandomSpawnMaling();
        co_return true;
    }(this, ctsSpawn.Restart(destroyCancellationToken()))
        .Forget();
}
