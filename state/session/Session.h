#pragma once
// The message board that survives scene loads: a scene about to end leaves named messages,
// with or without a value, and the objects of the next scene pick them up when they start.
#include <any>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/PerRun.h"

class Session : public engine::Behaviour {
public:
    std::map<std::string, std::any> MessageRefs;
    std::vector<std::string> ActiveMessages;  // mirror of the names, development run only

    // True in the desktop development run (mirrors the board each frame for inspection).
    static inline engine::PerRun<bool> MirrorMessages;

    void Awake() override;
    void Update() override;

    void Send(const std::string& message) { MessageRefs[message] = std::any(); }
    template <class T>
    void Send(const std::string& message, T arg) {
        MessageRefs[message] = std::any(std::move(arg));
    }
    bool HasMessage(const std::string& message) const { return MessageRefs.count(message) != 0; }
    // The payload; empty when the message is absent or has none.
    std::any GetMessage(const std::string& message) const;
    template <class T>
    std::optional<T> GetMessageAs(const std::string& message) const {
        auto it = MessageRefs.find(message);
        if (it == MessageRefs.end()) return std::nullopt;
        if (const T* v = std::any_cast<T>(&it->second)) return *v;
        return std::nullopt;
    }
    void TryRemove(const std::string& message) { MessageRefs.erase(message); }
    std::vector<std::string> Messages() const;
};
