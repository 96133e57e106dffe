/*
 * Copies the points in list order, so with a repeated key the last entry stands.
 */
#include "market/shoppers/ManagerPosisiPintu.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(ManagerPosisiPintu);

void ManagerPosisiPintu::OnEnable() {
    for (const auto& p : points)
        if (auto* set = SharedVar<PointRef>(p.key).get()) *set = p.point;
}
