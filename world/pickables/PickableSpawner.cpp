/*
 * Reveals keyed groups of pickables and carries unfinished ones over to a later load. Awake fills
 * the key-to-group map before it reads the board, because only messages whose key is in the map
 * are taken. Update passes one queued group at a time to Reveal, and LateUpdate keeps the counts
 * that OnDestroy turns into board messages.
 */
#include "world/pickables/PickableSpawner.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "engine/base/Frame.h"
#include "engine/content/ComponentRegistry.h"
#include "state/items/QuestItem.h"
#include "state/session/Session.h"
#include "state/storage/Inventory.h"
#include "world/pickables/PickableObject.h"

GRIYA_COMPONENT(PickableSpawner);

namespace {

Session* Board() { return Instance::Has<Session>() ? Instance::Get<Session>() : nullptr; }

// Counts direct children only, leaving out those already marked for destruction though still
// attached.
int LiveChildren(engine::GameObject& group) {
    int n = 0;
    for (int i = 0; i < group.transform().childCount(); ++i)
        if (!group.transform().GetChild(i)->gameObject().IsDestroyPending()) ++n;
    return n;
}

// Removes every occurrence of the prefix, not just a leading one.
std::string StripPrefix(std::string text) {
    const std::string prefix = PickableSpawner::kMessagePrefix;
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix)) text.erase(at, prefix.size());
    return text;
}

}  // namespace

PickableSpawner* PickableSpawner::Main() {
    return Instance::Has<PickableSpawner>() ? Instance::Get<PickableSpawner>() : nullptr;
}

void PickableSpawner::Spawn(const std::string& Key) {
    if (auto* s = Main()) s->Request(Key);
    else engine::Log::Warning("PickableSpawner: no spawner for " + Key);
}

void PickableSpawner::Awake() {
    for (auto& s : Spawns)
        if (s.SpawnObject) SpawnRefs[s.Key] = s.SpawnObject;
    Instance::Set(this);
    TakeBoardMessages();
}

void PickableSpawner::TakeBoardMessages() {
    Session* board = Board();
    if (!board) return;
    for (const std::string& message : board->Messages()) {
        if (message.find(kMessagePrefix) == std::string::npos) continue;
        std::string key = StripPrefix(message);
        if (!SpawnRefs.count(key)) continue;  // another scene's group
        SpawnQueue.push_back(key);
        board->TryRemove(message);
    }
}

void PickableSpawner::Start() { inventory = Inventory::Main(); }

void PickableSpawner::LateUpdate() {
    // Counted here, after the frame's picks were marked: at scene end the whole group is
    // already on its way out when OnDestroy runs.
    for (auto& [key, left] : left_) {
        // A group that is gone or on its way out is skipped, so its last count stays in left_.
        for (auto& s : Spawns)
            if (s.Key == key && s.SpawnObject && !s.SpawnObject->IsDestroyPending()) left = LiveChildren(*s.SpawnObject);
    }
}

void PickableSpawner::Update() {
    if (SpawnQueue.empty()) return;
    std::string key = SpawnQueue.front();
    SpawnQueue.pop_front();
    auto it = SpawnRefs.find(key);
    if (it == SpawnRefs.end()) return;
    engine::Ref<engine::GameObject> group = it->second;
    // With its entry gone, a key queued again finds nothing and is dropped, though it still uses
    // up a frame. The group was copied out first because erasing invalidates the iterator.
    SpawnRefs.erase(it);
    if (group) Reveal(key, *group);
}

void PickableSpawner::Reveal(const std::string& key, engine::GameObject& group) {
    // Tried again in case Start got null. If it is still null, nothing counts as held and the full
    // MaxItem is allowed.
    if (!inventory) inventory = Inventory::Main();
    // Quest pickables by item, in order of first appearance.
    std::vector<std::pair<const QuestItem*, std::vector<PickableObject*>>> byItem;
    for (PickableObject* p : group.GetComponentsInChildren<PickableObject>(true)) {
        const QuestItem* q = p->Quest();
        if (!q) continue;
        auto at = std::find_if(byItem.begin(), byItem.end(), [&](auto& e) { return e.first->Key == q->Key; });
        if (at == byItem.end()) byItem.push_back({q, {p}});
        else at->second.push_back(p);
    }
    for (auto& [item, list] : byItem) {
        const int held = inventory ? inventory->GetItemCountID(item->Key) : 0;
        // With MaxItem 3 and 1 held, 2 are allowed, so of four pickables those at index 2 and 3
        // are destroyed. The floor at 0 is needed because a negative difference cast to size_t
        // would become huge and trim nothing.
        const size_t allowed = static_cast<size_t>(std::max(item->MaxItem - held, 0));
        for (size_t i = allowed; i < list.size(); ++i) engine::Destroy(&list[i]->gameObject());
    }
    // Activated after the trimming, so surplus pickables are already marked when the group
    // appears.
    group.SetActive(true);
    left_[key] = LiveChildren(group);
}

void PickableSpawner::OnDestroy() {
    Session* board = Board();
    if (board) {
        for (auto& [key, left] : left_) {
            // Anything left asks for the group again; a count of zero withdraws the request, so an
            // emptied group does not return.
            if (left > 0) board->Send(kMessagePrefix + key);
            else board->TryRemove(kMessagePrefix + key);
        }
    }
}
