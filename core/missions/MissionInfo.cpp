#include "core/missions/MissionInfo.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/content/ContentFile.h"
#include "engine/locale/Localization.h"

namespace Solvane::Gameplay::Missions {
namespace {

std::string Text(const nlohmann::json& j, const char* field, const std::string& where, std::string fallback = {}) {
    auto it = j.find(field);
    if (it == j.end() || it->is_null()) return fallback;
    if (!it->is_string()) throw std::runtime_error(where + "." + field + ": expected a text");
    return it->get<std::string>();
}

int32_t Whole(const nlohmann::json& j, const char* field, const std::string& where, int32_t fallback) {
    auto it = j.find(field);
    if (it == j.end() || it->is_null()) return fallback;
    if (!it->is_number_integer()) throw std::runtime_error(where + "." + field + ": expected a whole number");
    auto v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) throw std::runtime_error(where + "." + field + ": out of range");
    return static_cast<int32_t>(v);
}

bool Flag(const nlohmann::json& j, const char* field, const std::string& where, bool fallback) {
    auto it = j.find(field);
    if (it == j.end() || it->is_null()) return fallback;
    if (!it->is_boolean()) throw std::runtime_error(where + "." + field + ": expected true or false");
    return it->get<bool>();
}

}  // namespace

std::string MissionInfo::SelectedLocaleId() {
    if (!engine::Runtime::HasCurrent()) return {};
    const auto* locale = engine::locale::Localization::Current().SelectedLocale();
    return locale ? locale->Identifier() : std::string();
}

MissionTranslationInfo MissionInfo::Localized() const { return Localized(SelectedLocaleId()); }

MissionTranslationInfo MissionInfo::Localized(std::string_view localeId) const {
    for (const auto& t : Translations)
        if (t.LocaleId == localeId) return t;
    return MissionTranslationInfo{"Indonesian(Id)", Title, Description};
}

void MissionCatalog::AddDocument(const nlohmann::json& doc, const std::string& source) {
    if (!doc.is_object() || !doc.contains("Missions") || !doc["Missions"].is_array())
        throw std::runtime_error(source + ": expected {\"Missions\": [...]}");
    const auto& list = doc["Missions"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& j = list[i];
        std::string where = source + ".Missions[" + std::to_string(i) + "]";
        if (!j.is_object()) throw std::runtime_error(where + ": expected an object");
        auto m = std::make_unique<MissionInfo>();
        m->Key = Text(j, "Key", where);
        if (m->Key.empty()) throw std::runtime_error(where + ".Key: missing");
        m->Title = Text(j, "Title", where);
        m->Icon = Text(j, "Icon", where);
        m->TargetEventCount = Whole(j, "TargetEventCount", where, 1);
        m->MoneyReward = Whole(j, "MoneyReward", where, 0);
        m->DetectOlderEvents = Flag(j, "DetectOlderEvents", where, true);
        m->EventTags = Text(j, "EventTags", where);
        std::string type = Text(j, "Type", where, "Main");
        if (type == "Main")
            m->Type = MissionType::Main;
        else if (type == "Side")
            m->Type = MissionType::Side;
        else
            throw std::runtime_error(where + ".Type: expected Main or Side");
        m->Description = Text(j, "Description", where);
        std::vector<std::string> next;
        if (auto it = j.find("NextMissions"); it != j.end()) {
            if (!it->is_array()) throw std::runtime_error(where + ".NextMissions: expected a list of keys");
            for (const auto& k : *it) {
                if (!k.is_string()) throw std::runtime_error(where + ".NextMissions: expected a list of keys");
                next.push_back(k.get<std::string>());
            }
        }
        if (auto it = j.find("Translations"); it != j.end()) {
            if (!it->is_array()) throw std::runtime_error(where + ".Translations: expected a list");
            for (size_t t = 0; t < it->size(); ++t) {
                std::string tw = where + ".Translations[" + std::to_string(t) + "]";
                const auto& tj = (*it)[t];
                if (!tj.is_object()) throw std::runtime_error(tw + ": expected an object");
                m->Translations.push_back(
                    {Text(tj, "LocaleId", tw, "Indonesia(id)"), Text(tj, "Title", tw), Text(tj, "Description", tw)});
            }
        }
        // A later definition with the same key replaces the earlier one.
        nextKeys_[m->Key] = std::move(next);
        auto existing = byKey_.find(m->Key);
        if (existing != byKey_.end()) {
            *existing->second = std::move(*m);
        } else {
            byKey_[m->Key] = m.get();
            missions_.push_back(std::move(m));
        }
    }
}

bool MissionCatalog::LoadDirectory(const std::string& contentDir) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(contentDir) / "missions";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        engine::Log::Error("Mission folder not found: " + dir.string());
        return false;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const auto& f : files) {
        try {
            std::string text, error;
            if (!engine::content::ReadContentText(f, text, error)) throw std::runtime_error(error);
            AddDocument(nlohmann::json::parse(text), f.filename().string());
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Missions cannot be read: ") + e.what());
            ok = false;
        }
    }
    Resolve();
    return ok;
}

void MissionCatalog::Resolve() {
    for (auto& m : missions_) {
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
