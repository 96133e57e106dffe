#pragma once
// Mission definitions: what completes a mission (a tag and a target count of matching
// events), what it pays, and which missions follow it. Definitions are designer data under
// content/missions/ and are owned by a MissionCatalog; missions refer to their followers by
// pointer into the same catalog.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/data/Visit.h"

namespace Solvane::Gameplay::Missions {

enum class MissionType { Main = 0, Side = 1 };

struct MissionTranslationInfo {
    std::string LocaleId = "Indonesia(id)";
    std::string Title;
    std::string Description;
    template <class V>
    void Visit(V& v) {
        v("LocaleId", LocaleId);
        v("Title", Title);
        v("Description", Description);
    }
};

// A mission as the designer writes it: content/missions/*.json, a list of these, loaded
// through Definitions<MissionDefinition> (a misspelt field or a key used twice is an error
// naming the file). Followers are named by key; the catalog links them.
struct MissionDefinition {
    static constexpr const char* kContentPath = "missions";
    std::string Key;
    std::string Title;
    std::string Icon;  // sprite key
    int32_t TargetEventCount = 1;
    int32_t MoneyReward = 0;
    bool DetectOlderEvents = true;
    std::string EventTags;
    MissionType Type = MissionType::Main;
    std::string Description;
    std::vector<std::string> NextMissions;
    std::vector<MissionTranslationInfo> Translations;
    template <class V>
    void Visit(V& v) {
        v("Key", Key);
        v("Title", Title);
        v("Icon", Icon);
        v("TargetEventCount", TargetEventCount);
        v("MoneyReward", MoneyReward);
        v("DetectOlderEvents", DetectOlderEvents);
        v("EventTags", EventTags);
        v("Type", Type);
        v("Description", Description);
        v("NextMissions", NextMissions);
        v("Translations", Translations);
    }
};

class MissionInfo {
public:
    std::string Key;
    std::string Title;
    std::string Icon;  // sprite key
    int32_t TargetEventCount = 1;
    int32_t MoneyReward = 0;
    bool DetectOlderEvents = true;
    std::string EventTags;
    MissionType Type = MissionType::Main;
    std::string Description;
    std::vector<const MissionInfo*> NextMissions;
    std::vector<MissionTranslationInfo> Translations;

    virtual ~MissionInfo() = default;

    // The translation for the selected locale (or the given identifier text), or the base
    // texts in a new, unstored record.
    MissionTranslationInfo Localized() const;
    MissionTranslationInfo Localized(std::string_view localeId) const;

    // The selected locale's identifier text ("Indonesian(id)"), empty without a runtime.
    static std::string SelectedLocaleId();
};

// Owns mission definitions by key and resolves their follower keys.
class MissionCatalog {
public:
    // Reads a list of MissionDefinition entries (or {"Missions": [ ... ]}) by the content
    // rules; NextMissions name followers by key. Throws std::runtime_error naming the
    // offending field. A follower key that no document of the catalog defines is left out
    // with a log line when Resolve runs. A later definition of a key replaces the earlier.
    void AddDocument(const nlohmann::json& doc, const std::string& source);
    // Adds one definition (a later one of the same key replaces the earlier).
    void Add(const MissionDefinition& definition);
    // Every *.json under <contentDir>/missions through Definitions<MissionDefinition>, then
    // Resolve; false (with a log line) when they cannot be read, and then none is added.
    bool LoadDirectory(const std::string& contentDir);
    // Links NextMissions; call after the last document was added.
    void Resolve();

    const MissionInfo* Get(std::string_view key) const;
    std::vector<const MissionInfo*> All() const;

private:
    std::vector<std::unique_ptr<MissionInfo>> missions_;
    std::map<std::string, std::vector<std::string>, std::less<>> nextKeys_;
    std::map<std::string, MissionInfo*, std::less<>> byKey_;
};

}  // namespace Solvane::Gameplay::Missions

template <>
struct engine::data::EnumNames<Solvane::Gameplay::Missions::MissionType> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Main", 0}, {"Side", 1}};
        return n;
    }
};
