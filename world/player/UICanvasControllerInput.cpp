/*
 * Registers the forwarder component, whose input methods live in its header.
 */
#include "world/player/UICanvasControllerInput.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(UICanvasControllerInput);
