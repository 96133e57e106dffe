/*
 * Overwrites the shared slot with this component; a key without a slot changes nothing.
 */
#include "market/shoppers/ManagerEskalator.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(ManagerEskalator);

void ManagerEskalator::OnEnable() {
    if (auto* set = SharedVar<engine::Ref<ManagerEskalator>>(sharedKey).get()) *set = this;
}
