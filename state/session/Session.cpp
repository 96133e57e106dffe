/*
 * Keeps the first message board alive across scene loads and reads named payloads out of its map.
 * Reading does not consume a message: it stays until TryRemove erases it.
 */
#include "state/session/Session.h"

#include "core/core/Instance.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "state/session/SurvivingService.h"

GRIYA_COMPONENT(Session);

void Session::Awake() { griya::state::KeepFirstCopy(this); }

void Session::Update() {
    if (!MirrorMessages) return;
    ActiveMessages = Messages();
}

std::any Session::GetMessage(const std::string& message) const {
    auto it = MessageRefs.find(message);
    return it == MessageRefs.end() ? std::any() : it->second;
}

// The names come out in sorted order, since MessageRefs is a std::map.
std::vector<std::string> Session::Messages() const {
    std::vector<std::string> out;
    out.reserve(MessageRefs.size());
    for (auto& [name, _] : MessageRefs) out.push_back(name);
    return out;
}
