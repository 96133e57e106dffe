#pragma once
// The log of what is new, one entry per version. Entry children, in order: the version
// text; the "Fitur Baru" heading and its list; then the fix part: an element left as
// designed, the "Bug Fix" heading and its list. Built once per scene.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Transform.h"
#include "engine/content/Prefab.h"

struct UpdateLog {
    std::string Version;
    std::vector<std::string> NewFeatures;
    std::vector<std::string> BugFixes;

    template <class V>
    void Visit(V& v) {
        v("Version", Version);
        v("NewFeatures", NewFeatures);
        v("BugFixes", BugFixes);
    }
};

class UpdateLogMenu : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> VersionList;
    engine::content::Prefab VersionSlot;
    std::vector<UpdateLog> UpdateLogs;
    bool Initialized = false;

    template <class V>
    void Visit(V& v) {
        v("VersionList", VersionList);
        v("VersionSlot", VersionSlot);
        v("UpdateLogs", UpdateLogs);
    }

    void Show();
    // The lines as shown: each starts with "- ", a line break inside a line starts another.
    static std::string ListText(const std::vector<std::string>& lines);
};
