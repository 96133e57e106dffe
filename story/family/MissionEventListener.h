#pragma once
// Which reported events the family characters wait for, for the whole run: the first copy
// files itself and survives scene loads (a later copy removes itself). Characters hand their
// condition terms over with ListenEvents before or after the listener exists; names handed
// over by the time the listener starts are watched from then on, later ones stay pending.
// A watched key reported to the tracker is remembered once (memory only: a restart forgets).
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/PerRun.h"

class MissionEventListener : public engine::Behaviour {
public:
    template <class V>
    void Visit(V&) {}

    std::vector<std::string> detectableEvents;
    std::vector<std::string> DetectedEvents;

    static inline engine::PerRun<std::vector<std::string>> targetEvents;

    static void ListenEvent(const std::string& key) { targetEvents->push_back(key); }
    static void ListenEvents(const std::vector<std::string>& keys) {
        targetEvents->insert(targetEvents->end(), keys.begin(), keys.end());
    }
    // The listener filed for this run, or null.
    static MissionEventListener* Main();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TakePending();
    void OnEventRegistered(const std::string& key);
    engine::ListenerId listener_ = 0;
    bool filed_ = false;
};
