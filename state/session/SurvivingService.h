#pragma once
// Services that survive scene loads (message board, scene-change overlay): the first copy
// files itself in the registry and is carried over every load; a later copy (the next scene
// brings its own) destroys itself. Returns false for such a later copy.
#include "core/core/Instance.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"

namespace griya::state {

template <class T>
bool KeepFirstCopy(T* self) {
    T* existing = Instance::Find<T>();
    if (existing && existing != self) {
        engine::Destroy(&self->gameObject());
        return false;
    }
    Instance::Set(self);
    self->transform().SetParent(nullptr);
    engine::DontDestroyOnLoad(&self->gameObject());
    return true;
}

}  // namespace griya::state
