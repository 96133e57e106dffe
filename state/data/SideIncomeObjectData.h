#pragma once
// One placed side-income object in OtherData. Only the key, position and rotation mean
// anything across runs; the object and definition links are set again when the object is
// placed back, so they are not part of the stored text.
#include <string>

#include "engine/base/GameObject.h"
#include "engine/base/Object.h"
#include "state/data/SavedMath.h"

class SideIncomeItem;

namespace Solvane::Data {

struct SideIncomeObjectData {
    engine::Ref<engine::GameObject> obj;
    const SideIncomeItem* itemData = nullptr;
    std::string keyData;
    Vector3Data position;
    QuaternionData rotation;

    template <class V>
    void Visit(V& v) {
        v("keyData", keyData);
        v("position", position);
        v("rotation", rotation);
    }
};

}  // namespace Solvane::Data
