#pragma once
// A label showing the money balance, long ("750.000  ZR") or short ("750k  ZR"), kept up to
// date from its start until it is destroyed.
#include <cstdint>

#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/ui/Text.h"

class MoneyText : public engine::Behaviour {
public:
    enum class MoneyFormat { Long = 0, Short = 1 };
    MoneyFormat Format = MoneyFormat::Long;
    engine::Ref<engine::ui::Text> text;

    void Start() override;
    void Show(int64_t balance);

    template <class V>
    void Visit(V& v) {
        v("Format", Format);
    }
};

// A label showing the diamond balance with thousands grouping.
class DiamondText : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> text;

    void Start() override;
    void Show(int64_t balance);
};
