#pragma once
// The tenant timer ranges: each a (min, max) pair of milliseconds of scaled game time,
// drawn as a whole number from min (included) to max (excluded).
#include "engine/base/Math.h"

struct NpcTenantDurationStateSo {
    static constexpr const char* kContentPath = "tenants/timers";

    engine::Vec2 durationIdleKosChangeToRandom{15000, 40000};
    engine::Vec2 durationRandomPatrolIdleDiKamar{3000, 8000};
    engine::Vec2 durationIdleDepanKos{8000, 15000};
    engine::Vec2 durationDiDalamWc{4000, 8000};
    engine::Vec2 durationWarungTransaksi{20000, 35000};
    engine::Vec2 durationNgantriLoket{45000, 90000};
    engine::Vec2 durationlaundryTransaksi{25000, 45000};

    template <class V>
    void Visit(V& v) {
        v("durationIdleKosChangeToRandom", durationIdleKosChangeToRandom);
        v("durationRandomPatrolIdleDiKamar", durationRandomPatrolIdleDiKamar);
        v("durationIdleDepanKos", durationIdleDepanKos);
        v("durationDiDalamWc", durationDiDalamWc);
        v("durationWarungTransaksi", durationWarungTransaksi);
        v("durationNgantriLoket", durationNgantriLoket);
        v("durationlaundryTransaksi", durationlaundryTransaksi);
    }
};
