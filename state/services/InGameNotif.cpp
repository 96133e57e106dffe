/*
 * Registers InGameNotif as a component; its behaviour comes from GameNotif.
 */
#include "state/services/InGameNotif.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(InGameNotif);
