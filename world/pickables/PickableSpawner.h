#pragma once
// Reveals keyed groups of pickables on request (story content calls Spawn). A group is an
// inactive object whose descendants are pickables; revealing trims its quest pickables to
// what the storage still allows and activates it, one key per frame, first come first served.
// A revealed group that still holds pickables when the scene ends leaves "Spawn_" + key on
// the board, so it is revealed again on the scene's next load. The spawner takes from the
// board only the messages that name one of its own groups: other scenes' groups stay there.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/base/Object.h"

class Inventory;

class PickableSpawner : public engine::Behaviour {
public:
    struct SpawnInfo {
        std::string Key;
        engine::Ref<engine::GameObject> SpawnObject;
        template <class V>
        void Visit(V& v) {
            v("Key", Key);
            v("SpawnObject", SpawnObject);
        }
    };

    std::vector<SpawnInfo> Spawns;

    template <class V>
    void Visit(V& v) {
        v("Spawns", Spawns);
    }

    static constexpr const char* kMessagePrefix = "Spawn_";

    std::map<std::string, engine::Ref<engine::GameObject>> SpawnRefs;
    std::deque<std::string> SpawnQueue;
    Inventory* inventory = nullptr;

    static PickableSpawner* Main();
    // Puts a group's key at the end of the queue.
    static void Spawn(const std::string& Key);
    void Request(const std::string& Key) { SpawnQueue.push_back(Key); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Reveal(const std::string& key, engine::GameObject& group);
    void TakeBoardMessages();
    // Pickables left in each revealed group, as last seen (a group may die before us).
    std::map<std::string, int> left_;
};
