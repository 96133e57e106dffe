#pragma once
// Finds a shopper's hand bones by object name 2 s after it starts (the body is put on one
// frame after start), so a basket can hang in the right hand.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/base/Transform.h"

class NpcPengunjungPosisiTangan : public engine::Behaviour {
public:
    static constexpr int kFindDelayMs = 2000;

    engine::Ref<engine::Transform> posisiTanganKanan, posisiTanganKiri;
    std::string namaObjectTanganKanan, namaObjectTanganKiri;

    template <class V>
    void Visit(V& v) {
        v("namaObjectTanganKanan", namaObjectTanganKanan);
        v("namaObjectTanganKiri", namaObjectTanganKiri);
    }

    void Start() override;
    void Initialize();
    void CariDanSimpanRefTanganKanan() { posisiTanganKanan = CariTransformDenganNama(&transform(), namaObjectTanganKanan); }
    void CariDanSimpanRefTanganKiri() { posisiTanganKiri = CariTransformDenganNama(&transform(), namaObjectTanganKiri); }
    // The first point under root (root included, inactive ones too) in hierarchy order whose
    // object is named exactly nama; null when none is.
    static engine::Transform* CariTransformDenganNama(engine::Transform* root, const std::string& nama);
};
