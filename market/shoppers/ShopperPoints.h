#pragma once
// The scene points shoppers walk to. A shopper template cannot name scene objects, so the
// points travel through shared point sets named by key (SharedVar): scene managers fill them
// from their own lists each time they are enabled, templates refer to them by key. A set
// lives for the run; its points read as none once their objects are gone. The escalator ends
// and the floor markers are plain scene records and trigger components.
//
// Per-floor lists are indexed floor - 1. Escalator records per floor k: the up escalator's
// bottom is where a ride up from k boards, its top where a ride up arrives on k; the down
// escalator's top is on floor k + 1 (where a ride down to k boards), its bottom on k.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/base/PerRun.h"
#include "engine/base/Transform.h"

class PasarBuilding;

// A handle by key to this run's shared point set of kind T (made empty on first use).
template <class T>
class SharedVar {
public:
    SharedVar() = default;
    explicit SharedVar(std::string key) : key_(std::move(key)) {}
    const std::string& key() const { return key_; }
    // The set, or null for an empty key.
    T* get() const {
        if (key_.empty()) return nullptr;
        return &Sets.Get()[key_];
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return !key_.empty(); }

    // Written {"key": "..."} in scenes and templates.
    template <class V>
    void Visit(V& v) {
        v("key", key_);
    }

private:
    static inline engine::PerRun<std::map<std::string, T, std::less<>>> Sets;
    std::string key_;
};

using PointRef = engine::Ref<engine::Transform>;

struct VarPasarBuilding {
    engine::Ref<PasarBuilding> pasarBuilding;
};

struct VarListPosisiSudutMall {
    bool isLantaiUnlocked = false;  // kept for the template; nothing reads it
    std::vector<PointRef> listPosisiSudutMall;
};

struct VarPosisiLift {
    PointRef transformDalamLift, transformDepanLift;
};

struct VarWcPosition {
    PointRef posisiWc1, posisiWc1Depan, posisiWc2, posisiWc2Depan;
};

struct PosisiLift {
    PointRef transformDalamLift, transformDepanLift;
    template <class V>
    void Visit(V& v) {
        v("transformDalamLift", transformDalamLift);
        v("transformDepanLift", transformDepanLift);
    }
};

struct WcPosition {
    PointRef posisiWc1, posisiWc1Depan, posisiWc2, posisiWc2Depan;
    template <class V>
    void Visit(V& v) {
        v("posisiWc1", posisiWc1);
        v("posisiWc1Depan", posisiWc1Depan);
        v("posisiWc2", posisiWc2);
        v("posisiWc2Depan", posisiWc2Depan);
    }
};

struct TransformTanggaNaik {
    PointRef posisiAtas, posisiBawah;
    template <class V>
    void Visit(V& v) {
        v("posisiAtas", posisiAtas);
        v("posisiBawah", posisiBawah);
    }
};
struct TransformTanggaTurun {
    PointRef posisiAtas, posisiBawah;
    template <class V>
    void Visit(V& v) {
        v("posisiAtas", posisiAtas);
        v("posisiBawah", posisiBawah);
    }
};
struct TanggaLantai {
    TransformTanggaNaik tanggaNaik;
    TransformTanggaTurun tanggaTurun;
    template <class V>
    void Visit(V& v) {
        v("tanggaNaik", tanggaNaik);
        v("tanggaTurun", tanggaTurun);
    }
};

// One of the market's single points (front door, walk-in entry and exit), by its shared key
// (ManagerPosisiPintu fills them).
struct NamedPoint {
    std::string key;
    PointRef point;
    template <class V>
    void Visit(V& v) {
        v("key", key);
        v("point", point);
    }
};
