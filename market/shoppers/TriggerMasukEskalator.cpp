/*
 * Registers the escalator entry marker; its Visit exposes no fields.
 */
#include "market/shoppers/TriggerMasukEskalator.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(TriggerMasukEskalator);
