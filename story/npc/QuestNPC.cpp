#include "story/npc/QuestNPC.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(QuestNPC);
