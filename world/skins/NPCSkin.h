#pragma once
// The random look of a scene NPC, as a component kind of its own: the look itself is the
// core library's (hair, clothes, expression, material variants, size) and nothing is added.
#include "core/looks/NPCSkinController.h"

class NPCSkin : public NPCSkinController {};
