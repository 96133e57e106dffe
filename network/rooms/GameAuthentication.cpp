/*
 * Makes a random id of 24 hexadecimal digits in Awake; being signed in means only that this id is
 * not empty, so clearing it signs out.
 */
#include "network/rooms/GameAuthentication.h"

#include <random>

#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"

void GameAuthentication::Awake() {
    engine::Log::Info(std::string("Services initialised for ") + kEnvironment);
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (int i = 0; i < 24; ++i) id.push_back("0123456789abcdef"[digit(device)]);
    playerId_ = id;
    engine::Log::Info("Signed in as " + playerId_);
}

void GameAuthentication::OnDestroy() { playerId_.clear(); }

GRIYA_COMPONENT(GameAuthentication);
