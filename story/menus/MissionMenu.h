#pragma once
// The mission list on three panels: all missions (main ones first), main missions, side
// missions, each row with the mission's icon, title, a claim button and a description that a
// click on the row unfolds. A main mission can be claimed once it reached its target, a side
// mission as soon as it counted anything. The current panel's list is rebuilt on every
// change the tracker reports, shown or not; nothing is saved here.
#include "core/missions/MissionInfo.h"
#include "core/ui/MultiPanelMenu.h"
#include "engine/base/GameObject.h"
#include "engine/content/Prefab.h"
#include "engine/ui/Button.h"

namespace Solvane::Gameplay::Missions {
class MissionManager;
}

class MissionMenu : public Solvane::UI::MultiPanelMenu {
public:
    static constexpr float kCollapsedHeight = 243.0f;
    static constexpr float kExpandedExtra = 263.0f;
    static constexpr float kExpandBelow = 253.0f;

    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::Transform> AllMissionList, MainMissionList, SideMissionList;
    engine::content::Prefab MissionSlot;
    // The HUD's mission button and the menu's own close button.
    engine::Ref<engine::ui::Button> OpenButton, CloseButton;

    template <class V>
    void Visit(V& v) {
        MultiPanelMenu::Visit(v);
        v("Menu", Menu);
        v("AllMissionList", AllMissionList);
        v("MainMissionList", MainMissionList);
        v("SideMissionList", SideMissionList);
        v("MissionSlot", MissionSlot);
        v("OpenButton", OpenButton);
        v("CloseButton", CloseButton);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Show();
    void Close();
    void UpdateMissions(engine::Transform* list, bool main, bool side);
    void ToggleExtendSlot(engine::GameObject& row);
    // The list of a panel: 1 main, 0 all, any other (2, or -1 before any) side.
    engine::Transform* ListOf(int panel) const;
    void RebuildCurrent();

private:
    void AddRow(engine::Transform& list, const Solvane::Gameplay::Missions::MissionInfo& info, int progress);
    Solvane::Gameplay::Missions::MissionManager* tracker_ = nullptr;
    engine::ListenerId updated_ = 0;
};
