#pragma once
// Shows "v" and the application version in the text of its object.
#include "engine/base/Component.h"

class VersionText : public engine::Behaviour {
public:
    void OnEnable() override;
};
