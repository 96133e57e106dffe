#pragma once
// Prepares the two plot groups for the cleaners: each time it is enabled it fills the shared
// plot lists with the plots of each group and empties both work lists; disabling empties the
// work lists again. It must be enabled before the scene's rubbish pieces start, so the pieces
// find filled plot lists (place it before them in the scene).
#include <functional>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/PerRun.h"

class Kavling;
class ListKavlingRubishVar;
class SampahListVar;

class RubbishSetterManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<Kavling>> listJangkauanKavlingABC;
    std::vector<engine::Ref<Kavling>> listJangkauanKavlingDEF;
    engine::Ref<ListKavlingRubishVar> listKavlingRubishVarABC;
    engine::Ref<ListKavlingRubishVar> listKavlingRubishVarDEF;
    engine::Ref<SampahListVar> sampahListABC;
    engine::Ref<SampahListVar> sampahListDEF;

    template <class V>
    void Visit(V& v) {
        v("listJangkauanKavlingABC", listJangkauanKavlingABC);
        v("listJangkauanKavlingDEF", listJangkauanKavlingDEF);
        v("listKavlingRubishVarABC", listKavlingRubishVarABC);
        v("listKavlingRubishVarDEF", listKavlingRubishVarDEF);
        v("sampahListABC", sampahListABC);
        v("sampahListDEF", sampahListDEF);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    void ClearWorkLists();
};

// A hub that announces a fresh start of the work lists to whoever listens.
class BrokerRubish {
public:
    static inline engine::PerRunEvent<> OnInitializeList;
    static void CallOnInitializeList() { OnInitializeList.Invoke(); }
};
