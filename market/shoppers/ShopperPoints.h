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

// Points the five floor sets at the scene's corner lists of floors 1 to 5.
class ManagerListPosisiSudutMall : public engine::Behaviour {
public:
    std::vector<SharedVar<VarListPosisiSudutMall>> varListPosisiSudutMall;
    std::vector<PointRef> lantai1ListPosisiSudutMall, lantai2ListPosisiSudutMall, lantai3ListPosisiSudutMall,
        lantai4ListPosisiSudutMall, lantai5ListPosisiSudutMall;

    template <class V>
    void Visit(V& v) {
        v("varListPosisiSudutMall", varListPosisiSudutMall);
        v("lantai1ListPosisiSudutMall", lantai1ListPosisiSudutMall);
        v("lantai2ListPosisiSudutMall", lantai2ListPosisiSudutMall);
        v("lantai3ListPosisiSudutMall", lantai3ListPosisiSudutMall);
        v("lantai4ListPosisiSudutMall", lantai4ListPosisiSudutMall);
        v("lantai5ListPosisiSudutMall", lantai5ListPosisiSudutMall);
    }

    void OnEnable() override { Initialize(); }
    void Initialize() { SetPosisiKeSo(); }
    // Floors beyond the set list are skipped with an error line.
    void SetPosisiKeSo();
};

class ManagerPosisiLift : public engine::Behaviour {
public:
    std::vector<SharedVar<VarPosisiLift>> listVarPosisiLift;
    std::vector<PosisiLift> listPosisiLift;

    template <class V>
    void Visit(V& v) {
        v("listVarPosisiLift", listVarPosisiLift);
        v("listPosisiLift", listPosisiLift);
    }

    void OnEnable() override { Initialize(); }
    // Sets without a scene record are left cleared, with an error line.
    void Initialize();
};

class WcManager : public engine::Behaviour {
public:
    std::vector<SharedVar<VarWcPosition>> lisVarWcPosition;
    std::vector<WcPosition> listWcPosition;

    template <class V>
    void Visit(V& v) {
        v("lisVarWcPosition", lisVarWcPosition);
        v("listWcPosition", listWcPosition);
    }

    void OnEnable() override { Initialize(); }
    void Initialize();
};

// The escalator ends per floor; it hands itself to the shared set named by sharedKey when
// enabled, so templates can reach it.
class ManagerEskalator : public engine::Behaviour {
public:
    std::vector<TanggaLantai> listTanggaLantai;
    std::string sharedKey;
    template <class V>
    void Visit(V& v) {
        v("listTanggaLantai", listTanggaLantai);
        v("sharedKey", sharedKey);
    }
    void OnEnable() override;
};

// The market's single points (front door, walk-in entry and exit): each named entry fills
// the shared point of its key when this is enabled.
struct NamedPoint {
    std::string key;
    PointRef point;
    template <class V>
    void Visit(V& v) {
        v("key", key);
        v("point", point);
    }
};
class ManagerPosisiPintu : public engine::Behaviour {
public:
    std::vector<NamedPoint> points;
    template <class V>
    void Visit(V& v) {
        v("points", points);
    }
    void OnEnable() override;
};

// The near end of an escalator: a shopper riding it takes the escalator pose.
class TriggerMasukEskalator : public engine::Behaviour {
public:
    template <class V>
    void Visit(V&) {}
};

// The far end of an escalator: a shopper riding it is now on floor posisiLantai.
class TriggerKeluarEskalator : public engine::Behaviour {
public:
    int posisiLantai = 99;
    template <class V>
    void Visit(V& v) {
        v("posisiLantai", posisiLantai);
    }
};

// Stands for an entertainment machine in a shopper's machine-visit list.
class TokoDummy : public engine::Behaviour {
public:
    PointRef posisiDalamToko, posisiKasirToko;
    template <class V>
    void Visit(V& v) {
        v("posisiDalamToko", posisiDalamToko);
        v("posisiKasirToko", posisiKasirToko);
    }
};

class MesinHiburanDummy : public engine::Behaviour {
public:
    template <class V>
    void Visit(V&) {}
};

class SpawnerPenyewaKios : public engine::Behaviour {
public:
    template <class V>
    void Visit(V&) {}
};
