/*
 * Draws one entry of recipeList at random into recipePesanan; an empty list clears the order, so
 * no earlier one lingers.
 */
#include "tenants/npc/NpcTenantWarung.h"

#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(NpcTenantWarung);

void NpcTenantWarung::RandomPickMakanan() {
    if (recipeList.empty()) {
        recipePesanan.clear();
        return;
    }
    recipePesanan = recipeList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(recipeList.size())))];
}
