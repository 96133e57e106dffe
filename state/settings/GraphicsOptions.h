#pragma once
// The graphics choices that have no engine setting of their own yet, kept for the window
// build to apply: the main camera's anti-aliasing and post-processing, and the crowd caps
// the pedestrian and traffic spawner reads.
#include "engine/base/Frame.h"

namespace griya::state {

enum class AntiAliasing { None = 0, FXAA = 1, SMAA = 2, TAA = 3 };

class GraphicsOptions : public engine::RuntimeService {
public:
    bool postProcessing = true;
    AntiAliasing antiAliasing = AntiAliasing::TAA;
    int pedestrianAmount = 10;
    int trafficAmount = 10;

    static GraphicsOptions& Current() { return engine::Runtime::Current().Get<GraphicsOptions>(); }
};

}  // namespace griya::state
