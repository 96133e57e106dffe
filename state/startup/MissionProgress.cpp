/*
 * Splits a mission's tag into a kind, a subject and an optional count, then asks the registered
 * Inventory whether that holds. Tags of another form and a missing Inventory leave the mission
 * unchanged.
 */
#include "state/startup/MissionProgress.h"

#include <charconv>
#include <vector>

#include "core/core/Instance.h"
#include "core/missions/MissionData.h"
#include "state/storage/Inventory.h"

namespace griya::state {

bool ParsePlayerHasTag(const std::string& tag, PlayerHasTag& out) {
    // The longer word is tested first because "PlayerHasTag" also contains "PlayerHas".
    if (tag.find("PlayerHasTag") != std::string::npos) out.byTag = true;
    else if (tag.find("PlayerHas") != std::string::npos) out.byTag = false;
    else return false;
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= tag.size(); ++i)
        if (i == tag.size() || tag[i] == '_') {
            parts.push_back(tag.substr(start, i - start));
            start = i + 1;
        }
    const std::string& last = parts.back();
    int n = 0;
    auto r = std::from_chars(last.data(), last.data() + last.size(), n);
    // The last part is a count only if all of it is a number. "PlayerHasTag_seed_big_3" gives
    // subject "seed_big" and count 3; with "3a" at the end the subject is "seed_big_3a" and there
    // is no count.
    out.hasCount = !last.empty() && r.ec == std::errc() && r.ptr == last.data() + last.size();
    out.count = out.hasCount ? n : 0;
    size_t end = parts.size() - (out.hasCount ? 1 : 0);
    out.subject.clear();
    for (size_t i = 1; i < end; ++i) {
        if (i > 1) out.subject += '_';
        out.subject += parts[i];
    }
    return true;
}

void CountStorageProgress(Solvane::Data::MissionDataInfo& mission) {
    PlayerHasTag t;
    if (!ParsePlayerHasTag(mission.Tag, t)) return;
    Inventory* storage = Instance::Find<Inventory>();
    if (!storage) return;
    bool holds;
    if (t.byTag) holds = t.hasCount ? storage->GetItemCountTag(t.subject) >= t.count : storage->HasItemTag(t.subject);
    else holds = t.hasCount ? storage->GetItemCountID(t.subject) >= t.count : storage->HasItemID(t.subject);
    if (holds) mission.Progress += 1;
}

}  // namespace griya::state
