#pragma once
// Sits in the gameplay scene and tells the bootstrap that the scene has started.
#include "engine/base/Component.h"

class GameInit2 : public engine::Behaviour {
public:
    void Start() override;
};
