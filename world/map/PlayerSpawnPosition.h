#pragma once
// Where the player arrives after travel: two frames into the scene, a "TirvoPos" message on
// the board puts him at the city point (true) or the village point (false). The message
// stays, so every later load of such a scene does the same until the next trip replaces it.
#include "engine/base/Component.h"
#include "engine/base/GameObject.h"

class PlayerController;

class PlayerSpawnPosition : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> KampungSpawnPos;
    engine::Ref<engine::Transform> KotaSpawnPos;
    engine::Ref<PlayerController> Player;

    template <class V>
    void Visit(V& v) {
        v("KampungSpawnPos", KampungSpawnPos);
        v("KotaSpawnPos", KotaSpawnPos);
        v("Player", Player);
    }

    static constexpr const char* kMessage = "TirvoPos";

    void Start() override;
    void GotoCity() { Travel(true); }
    void GotoVillage() { Travel(false); }
    // Leaves the side of the next arrival on the board (true: the city side).
    static void Travel(bool toCity);

private:
    engine::Routine SpawnAfterTwoFrames();
};
