/*
 * Registers UIParticleBurst as a component; its behaviour comes from ParticleBurst.
 */
#include "state/services/UIParticleBurst.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(UIParticleBurst);
