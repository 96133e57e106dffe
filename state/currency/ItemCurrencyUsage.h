#pragma once
// The one currency an item (or a store product or bundle) is priced in.
#include <span>

#include "engine/data/Visit.h"

enum class ItemCurrencyUsage { Money = 0, Diamond = 1, InAppPurchase = 2 };

template <>
struct engine::data::EnumNames<ItemCurrencyUsage> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Money", 0}, {"Diamond", 1}, {"InAppPurchase", 2}};
        return n;
    }
};
