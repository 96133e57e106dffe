#pragma once
// The registry of placed side-income objects, filed in Instance. It keeps one entry per
// placed object in placement order and writes them into the record "Other" on every
// placement and pick-up. 2 s after the scene starts it rebuilds the saved objects in saved
// order. It takes the record when it is created, so a save before the rebuild keeps the
// entries still waiting for it; a saved entry it cannot rebuild (unknown key, a pose that is
// not finite) is skipped with a log line and stays in every later save.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Routine.h"
#include "state/data/SideIncomeObjectData.h"

class SideIncomeItem;
class SideIncomeObject;
namespace Solvane::Data {
class OtherData;
}

class SideIncomeManager : public engine::Behaviour {
public:
    static constexpr float kRestoreDelay = 2.0f;

    // Keys of every side-income item that can be placed.
    std::vector<std::string> SideIncomeRefs;

    template <class V>
    void Visit(V& v) {
        v("SideIncomeRefs", SideIncomeRefs);
    }

    Solvane::Data::OtherData* data = nullptr;
    std::map<std::string, const SideIncomeItem*> references;
    std::vector<Solvane::Data::SideIncomeObjectData> loadedData;
    std::vector<Solvane::Data::SideIncomeObjectData> currentSideIncomeObjects;

    void Awake() override;
    void Start() override;

    const SideIncomeItem* Ref(const std::string& key) const;
    void Add(SideIncomeObject& object);
    void Remove(SideIncomeObject& object);
    bool IsContains(const SideIncomeObject& object) const;
    Solvane::Data::SideIncomeObjectData GetData(const SideIncomeObject& object) const;
    void Save();
    void InitializeFromData();
    bool Restored() const { return restored_; }
    // Saved entries kept without an object (not yet rebuilt, or not rebuildable).
    size_t KeptCount() const { return pending_.size() + skipped_.size(); }

private:
    engine::Routine RestoreLater();
    bool TakeRecord();
    std::vector<Solvane::Data::SideIncomeObjectData> pending_;  // saved, waiting for the rebuild
    std::vector<Solvane::Data::SideIncomeObjectData> skipped_;  // saved, could not be rebuilt
    bool restored_ = false;
};
