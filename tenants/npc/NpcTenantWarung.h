#pragma once
// What a tenant may order at a food stall, and what it ordered last.
#include <string>
#include <vector>

#include "engine/base/Component.h"

class NpcTenantWarung : public engine::Behaviour {
public:
    std::vector<std::string> recipeList;
    std::string recipePesanan;

    template <class V>
    void Visit(V& v) {
        v("recipeList", recipeList);
    }

    // An order with equal chances; an empty menu orders nothing (an empty key).
    void RandomPickMakanan();
};
