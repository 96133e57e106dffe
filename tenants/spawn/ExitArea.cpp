/*
 * Publishes the transform of the most recently enabled exit area as the shared exit position.
 */
#include "tenants/spawn/ExitArea.h"

#include "engine/content/ComponentRegistry.h"
#include "tenants/shared/TenantRegistries.h"

GRIYA_COMPONENT(ExitArea);

void ExitArea::OnEnable() { ExitAreaVariable::Current().exitPosition = &transform(); }
