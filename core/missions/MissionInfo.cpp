/*
 * Turns designer mission entries into linked MissionInfo objects and picks the texts for the
 * player's locale. Entries come in through AddDocument or LoadDirectory, and both pass them to
 * Add, which stores each mission with its follower keys still as text. Resolve then turns those
 * keys into pointers, so it has to run after the last addition; LoadDirectory does this itself,
 * while AddDocument leaves it to the caller.
 */
#include "core/missions/MissionInfo.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/Definitions.h"
#include "engine/data/Json.h"
#include "engine/locale/Localization.h"

namespace Solvane::Gameplay::Missions {

std::string MissionInfo::SelectedLocaleId() {
    if (!engine::Runtime::HasCurrent()) return {};
    const auto* locale = engine::locale::Localization::Current().SelectedLocale();
    return locale ? locale->Identifier() : std::string();
}

MissionTranslationInfo MissionInfo::Localized() const { return Localized(SelectedLocaleId()); }

MissionTranslationInfo MissionInfo::Localized(std::string_view localeId) const {
    // Identifiers are compared as exact text and the first match wins. The fallback record carries
    // a fixed LocaleId, so a caller can't read the requested locale back from it.
    for (const auto& t : Translations)
        if (t.LocaleId == localeId) return t;
    return MissionTranslationInfo{"Indonesian(Id)", Title, Description};
}

void MissionCatalog::AddDocument(const nlohmann::json& doc, const std::string& source) {
    const bool wrapped = doc.is_object() && doc.contains("Missions");
    const nlohmann::json& list = wrapped ? doc["Missions"] : doc;
    if (!list.is_array()) throw std::runtime_error(source + ": expected a list of missions");
    // Entries are collected here first and added only once the whole list has been read, so a bad
    // entry throws before the catalog changes.
    std::vector<MissionDefinition> read;
    for (size_t i = 0; i < list.size(); ++i) {
        // For the third entry of a source "a.json" this gives "a.json.Missions[2]" in the wrapped
        // form and "a.json[2]" for a bare list.
        std::string where = source + (wrapped ? ".Missions[" : "[") + std::to_string(i) + "]";
        MissionDefinition d;
        if (auto status = engine::data::FromContentJsonValue(list[i], d); !status)
            throw std::runtime_error(where + ": " + status.ToString());
        if (d.Key.empty()) throw std::runtime_error(where + ".Key: missing");
        read.push_back(std::move(d));
    }
    for (const auto& d : read) Add(d);
}

void MissionCatalog::Add(const MissionDefinition& d) {
    auto m = std::make_unique<MissionInfo>();
    m->Key = d.Key;
    m->Title = d.Title;
    m->Icon = d.Icon;
    m->TargetEventCount = d.TargetEventCount;
    m->MoneyReward = d.MoneyReward;
    m->DetectOlderEvents = d.DetectOlderEvents;
    m->EventTags = d.EventTags;
    m->Type = d.Type;
    m->Description = d.Description;
    m->Translations = d.Translations;
    // Followers stay as keys because they may not have been added yet; NextMissions is empty until
    // Resolve runs.
    nextKeys_[m->Key] = d.NextMissions;
    // A repeated key overwrites the existing object in place, so pointers already handed out by
    // Get, All or another mission's NextMissions stay valid. Its own links are emptied by this and
    // need another Resolve.
    if (auto existing = byKey_.find(m->Key); existing != byKey_.end()) {
        *existing->second = std::move(*m);
    } else {
        byKey_[m->Key] = m.get();
        missions_.push_back(std::move(m));
    }
}

bool MissionCatalog::LoadDirectory(const std::string& contentDir) {
    engine::content::Definitions<MissionDefinition> definitions;
    std::string error;
    const bool ok = definitions.Load(std::filesystem::path(contentDir) / MissionDefinition::kContentPath, error);
    if (!ok) engine::Log::Error("Missions cannot be read: " + error);
    else
        for (const auto& e : definitions.Entries()) Add(e->value);
    Resolve();
    return ok;
}

void MissionCatalog::Resolve() {
    for (auto& m : missions_) {
        // Starting from an empty list lets Resolve run again after more additions without doubling
        // the links.
        m->NextMissions.clear();
        for (const auto& key : nextKeys_[m->Key]) {
            auto it = byKey_.find(key);
            if (it == byKey_.end()) {
                engine::Log::Error("Mission " + m->Key + ": next mission " + key + " is not defined");
                continue;
            }
            m->NextMissions.push_back(it->second);
        }
    }
}

const MissionInfo* MissionCatalog::Get(std::string_view key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : it->second;
}

std::vector<const MissionInfo*> MissionCatalog::All() const {
    std::vector<const MissionInfo*> out;
    for (const auto& m : missions_) out.push_back(m.get());
    return out;
}

}  // namespace Solvane::Gameplay::Missions

GRIYA_DEFINITIONS(Solvane::Gameplay::Missions::MissionDefinition);
