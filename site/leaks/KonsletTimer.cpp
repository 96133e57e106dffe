/*
 * Counts down a random delay and, when it runs out, asks one eligible electrical line for a short.
 */
#include "site/leaks/KonsletTimer.h"

#include "engine/base/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "site/kavling/Kavling.h"
#include "site/leaks/SaluranListrik.h"

GRIYA_COMPONENT(KonsletTimer);

void KonsletTimer::Start() { konsletSpawnTime = engine::Random::Range(RandomKonsletTime.x, RandomKonsletTime.y); }

void KonsletTimer::Update() {
    // A delay of 0 or less, as before Start, keeps the timer off.
    if (konsletSpawnTime <= 0.0f) return;
    konsletSpawnTime -= engine::Time::deltaTime;
    if (konsletSpawnTime > 0.0f) return;
    // Redrawn before spawning, so a failed attempt also waits a full delay.
    konsletSpawnTime = engine::Random::Range(RandomKonsletTime.x, RandomKonsletTime.y);
    SpawnKonslet();
}

bool KonsletTimer::SpawnKonslet() {
    std::vector<SaluranListrik*> candidates;
    for (const auto& line : Lines) {
        if (!line || !line->gameObject().activeInHierarchy() || line->isKonslet) continue;
        const Kavling* plot = line->GetComponentInParent<Kavling>();
        if (plot && !plot->Unlocked()) continue;
        candidates.push_back(line.get());
    }
    if (candidates.empty()) return false;
    // With 3 candidates the index is 0 to 2. The picked line may still refuse, and no other is
    // tried.
    return candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))]->SpawnKonslet();
}
