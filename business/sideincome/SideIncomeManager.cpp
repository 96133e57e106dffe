/*
 * Keeps saved entries safe by moving them between lists. TakeRecord copies the record into
 * pending_; the delayed InitializeFromData turns each entry into a live object in
 * currentSideIncomeObjects or puts it in skipped_. Save joins the three lists and replaces the
 * record's list with the result. Objects placed or picked up during play enter and leave through
 * Add and Remove, and the caller saves afterwards.
 */
#include "business/sideincome/SideIncomeManager.h"

#include <cmath>

#include "business/sideincome/PlaceableObject.h"
#include "business/sideincome/SideIncomeObject.h"
#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/base/Runtime.h"
#include "engine/base/Log.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "state/data/OtherData.h"
#include "state/items/SideIncomeItem.h"

GRIYA_COMPONENT(SideIncomeManager);

using Solvane::Data::OtherData;
using Solvane::Data::SideIncomeObjectData;

namespace {

// One NaN or infinity among the seven numbers is enough to reject the pose.
bool Finite(const SideIncomeObjectData& e) {
    const float v[7] = {e.position.x, e.position.y, e.position.z, e.rotation.x, e.rotation.y, e.rotation.z, e.rotation.w};
    for (float f : v)
        if (!std::isfinite(f)) return false;
    return true;
}

// A record made without a rotation holds all zeros: no turn.
engine::Quat Rotation(const engine::Quat& q) {
    // The dot product is the squared length, so the limit 1e-8 means a length of 0.0001. Anything
    // longer is scaled to unit length: (0, 0, 0, 2) becomes (0, 0, 0, 1).
    return glm::dot(q, q) < 1e-8f ? engine::math::Identity() : glm::normalize(q);
}

// Copies only the key and pose; obj and itemData refer to things of the running game and are left
// out of the saved entry.
SideIncomeObjectData Stored(const SideIncomeObjectData& e) {
    SideIncomeObjectData s;
    s.keyData = e.keyData;
    s.position = e.position;
    s.rotation = e.rotation;
    return s;
}

}  // namespace

// Resolves the keys first, so Ref can answer once the registry is filed. A repeated key keeps its
// first entry, and an unknown one gets none.
void SideIncomeManager::Awake() {
    for (const std::string& key : SideIncomeRefs) {
        if (references.count(key)) {
            engine::Log::Warning("SideIncomeManager: " + key + " is listed twice");
            continue;
        }
        if (const SideIncomeItem* item = PlaceableObject::FindItem(key)) references[key] = item;
        else engine::Log::Warning("SideIncomeManager: no side-income item " + key);
    }
    Instance::Set(this);
    TakeRecord();
}

// Fills pending_ only on the call that first finds the record. A second copy would bring back
// entries already rebuilt. While the record is absent it returns false, so RestoreLater and Save
// can try again.
bool SideIncomeManager::TakeRecord() {
    if (data) return true;
    data = Instance::Find<OtherData>();
    if (!data) return false;
    pending_ = data->sideIncomeObjectData;
    return true;
}

void SideIncomeManager::Start() { StartCoroutine(RestoreLater()); }

engine::Routine SideIncomeManager::RestoreLater() {
    co_yield engine::WaitSeconds(kRestoreDelay);
    // With no record the restore still runs, over an empty list, and Restored() becomes true.
    if (!TakeRecord()) engine::Log::Error("SideIncomeManager: no record Other to restore from");
    InitializeFromData();
}

const SideIncomeItem* SideIncomeManager::Ref(const std::string& key) const {
    auto it = references.find(key);
    return it == references.end() ? nullptr : it->second;
}

void SideIncomeManager::InitializeFromData() {
    if (restored_) return;
    restored_ = true;
    loadedData = pending_;
    std::vector<SideIncomeObjectData> waiting;
    // The swap empties pending_. If the entries stayed there, later saves would write each one
    // twice, once from here and once from the live or skipped list.
    waiting.swap(pending_);
    for (const SideIncomeObjectData& entry : waiting) {
        const SideIncomeItem* item = Ref(entry.keyData);
        const bool pose = Finite(entry);
        if (!item || !item->SideIncomeObject || !pose) {
            engine::Log::Warning("SideIncomeManager: saved object " + entry.keyData + " not restored (" +
                                 (!pose ? "its pose is not finite" : "unknown key") + "), kept in the save");
            skipped_.push_back(Stored(entry));
            continue;
        }
        engine::GameObject* obj =
            engine::content::Instantiate(item->SideIncomeObject, entry.position, Rotation(entry.rotation));
        auto* placed = obj ? obj->GetComponent<SideIncomeObject>() : nullptr;
        if (!placed) {
            engine::Log::Warning("SideIncomeManager: " + entry.keyData + " makes no side-income object, kept in the save");
            // An instance without the component could not be registered or picked up, so it is
            // removed while its entry is kept.
            if (obj) engine::Destroy(obj);
            skipped_.push_back(Stored(entry));
            continue;
        }
        // The key must be set before Add, which reads it from the object. Add is called directly
        // because Placed would also save after every restored object.
        placed->data = item->Key;
        Add(*placed);
    }
}

// The pose is a snapshot. Save writes these values and does not read the transform again, so
// moving an object means removing and adding it.
void SideIncomeManager::Add(SideIncomeObject& object) {
    SideIncomeObjectData e;
    e.obj = &object.gameObject();
    e.itemData = object.Item();
    e.keyData = e.itemData ? e.itemData->Key : object.data;
    e.position = object.transform().position();
    e.rotation = object.transform().rotation();
    currentSideIncomeObjects.push_back(e);
}

// Compares the game object and not the key, as several placed objects can share one key.
bool SideIncomeManager::IsContains(const SideIncomeObject& object) const {
    for (const auto& e : currentSideIncomeObjects)
        if (e.obj.get() == &object.gameObject()) return true;
    return false;
}

// An object that is not registered yields a default entry, whose obj is unset.
SideIncomeObjectData SideIncomeManager::GetData(const SideIncomeObject& object) const {
    for (const auto& e : currentSideIncomeObjects)
        if (e.obj.get() == &object.gameObject()) return e;
    return {};
}

void SideIncomeManager::Remove(SideIncomeObject& object) {
    if (!IsContains(object)) {
        engine::Log::Warning("GA ADA,. KOK DIREMOVE?");
        return;
    }
    for (auto it = currentSideIncomeObjects.begin(); it != currentSideIncomeObjects.end(); ++it)
        if (it->obj.get() == &object.gameObject()) {
            currentSideIncomeObjects.erase(it);
            // Erasing invalidates the iterator, so the loop must end here. The other entries keep
            // their order.
            return;
        }
}

// Writes live, waiting and skipped entries in that order: 2 live and 1 skipped give a list of 3.
// Skipped entries therefore end up behind the live ones.
void SideIncomeManager::Save() {
    if (!TakeRecord()) {
        engine::Log::Error("SideIncomeManager: no record Other to save into");
        return;
    }
    std::vector<SideIncomeObjectData> list;
    list.reserve(currentSideIncomeObjects.size() + pending_.size() + skipped_.size());
    for (const auto& e : currentSideIncomeObjects) list.push_back(Stored(e));
    for (const auto& e : pending_) list.push_back(Stored(e));
    for (const auto& e : skipped_) list.push_back(Stored(e));
    // The count is taken before the move, after which the list's contents are no longer defined.
    const size_t n = list.size();
    data->sideIncomeObjectData = std::move(list);
    data->Save();
    engine::Log::Warning("SAVE SIDE INCOME OBJ: " + std::to_string(n));
}
