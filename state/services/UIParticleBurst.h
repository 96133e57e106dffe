#pragma once
// The gameplay scene's interface particle bursts (the core library's ParticleBurst).
#include "core/ui/ParticleBurst.h"

class UIParticleBurst : public Solvane::UI::ParticleBurst {};
