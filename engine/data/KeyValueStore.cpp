/*
 * Logs the fault first, because its text is then moved into error_.
 */
#include "engine/data/KeyValueStore.h"

#include "engine/base/Log.h"

namespace engine::data {

bool KeyValueStore::Fail(std::string message) {
    Log::Error(message);
    error_ = std::move(message);
    return false;
}

}  // namespace engine::data
