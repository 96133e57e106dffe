#pragma once
// An empty component with no behaviour, kept so that the scenes that carry it still load.
#include "engine/base/Component.h"

class EconomyNormalizer : public engine::Behaviour {};
