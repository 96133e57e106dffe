/*
 * Registers the escalator exit, whose posisiLantai stays 99 until set.
 */
#include "market/shoppers/TriggerKeluarEskalator.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(TriggerKeluarEskalator);
