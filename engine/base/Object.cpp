/*
 * Numbers objects from 1 and marks their shared life tokens dead on destruction.
 */
#include "engine/base/Object.h"

namespace engine {

namespace {
uint64_t g_nextId = 1;
}

Object::Object() : life_(std::make_shared<LifeToken>()), id_(g_nextId++) {}

Object::~Object() { life_->alive = false; }

}  // namespace engine
