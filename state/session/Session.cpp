#include "state/session/Session.h"

#include "core/core/Instance.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(Session);

void Session::Awake() {
    Session* existing = Instance::Has<Session>() ? Instance::Get<Session>() : nullptr;
    if (existing && existing != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance::Set(this);
    transform().SetParent(nullptr);
    engine::DontDestroyOnLoad(&gameObject());
}

void Session::Update() {
    if (!MirrorMessages) return;
    ActiveMessages = Messages();
}

std::any Session::GetMessage(const std::string& message) const {
    auto it = MessageRefs.find(message);
    return it == MessageRefs.end() ? std::any() : it->second;
}

std::vector<std::string> Session::Messages() const {
    std::vector<std::string> out;
    out.reserve(MessageRefs.size());
    for (auto& [name, _] : MessageRefs) out.push_back(name);
    return out;
}
