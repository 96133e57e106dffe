/*
 * Builds the mission rows from the tracker's records and rebuilds them whenever the tracker
 * reports a change. Show, the toolbar and RebuildCurrent all end in UpdateMissions, which empties
 * one list and fills it through AddRow. Rows hold no state that survives a rebuild, so an unfolded
 * row comes back folded. Callbacks that can run later hold Ref handles and check them first,
 * because the menu or a row may be gone by then.
 */
#include "story/menus/MissionMenu.h"

#include <memory>

#include "core/core/Delay.h"
#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "engine/base/Frame.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

GRIYA_COMPONENT(MissionMenu);

using Solvane::Gameplay::Missions::MissionInfo;
using Solvane::Gameplay::Missions::MissionManager;
using Solvane::Gameplay::Missions::MissionType;

namespace {
// Rows are addressed by child position: 0 icon, 1 title, 2 claim button, 3 description. Reordering
// the MissionSlot prefab breaks AddRow and ToggleExtendSlot; a missing child comes back as null
// and is skipped.
engine::GameObject* ChildAt(engine::GameObject& go, int i) {
    return i < go.transform().childCount() ? &go.transform().GetChild(i)->gameObject() : nullptr;
}
void SetText(engine::GameObject* go, const std::string& text) {
    if (go)
        if (auto* t = go->GetComponent<engine::ui::Text>()) t->SetText(text);
}
}  // namespace

void MissionMenu::Awake() {
    engine::Ref<MissionMenu> self(this);
    updated_ = MissionManager::OnMissionUpdated.Add(this, [self] {
        if (auto* m = self.get()) m->RebuildCurrent();
    });
}

void MissionMenu::Start() {
    tracker_ = Instance::Find<MissionManager>();
    if (Menu) Menu->SetActive(false);
    if (OpenButton) OpenButton->onClick.AddListener(this, [this] { Show(); });
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
}

// The event is static and outlives this menu, so the listener has to be removed here.
void MissionMenu::OnDestroy() { MissionManager::OnMissionUpdated.Remove(updated_); }

engine::Transform* MissionMenu::ListOf(int panel) const {
    if (panel == 1) return MainMissionList.get();
    if (panel == 0) return AllMissionList.get();
    return SideMissionList.get();
}

// Panel 0 asks for main and side missions, panel 1 for main only, and any other index for side
// only.
void MissionMenu::RebuildCurrent() {
    const int panel = CurrentPanelIdx;
    UpdateMissions(ListOf(panel), panel == 0 || panel == 1, panel != 1);
}

void MissionMenu::Show() {
    if (Menu) Menu->SetActive(true);
    ShowMenu(nullptr);
    engine::Ref<MissionMenu> self(this);
    InitToolbar([self](int panel) {
        if (auto* m = self.get()) m->UpdateMissions(m->ListOf(panel), panel == 0 || panel == 1, panel != 1);
    });
    Delay::NextFrame(
        [self] {
            auto* m = self.get();
            if (!m) return;
            // Set to 1 first so that OpenPanel(0) finds a different panel current than the one it
            // is asked to open.
            m->CurrentPanelIdx = 1;
            m->OpenPanel(0);
            m->UpdateMissions(m->AllMissionList.get(), true, true);
        },
        this);
}

void MissionMenu::Close() {
    HideMenu(nullptr);
    if (Menu) Menu->SetActive(false);
}

void MissionMenu::UpdateMissions(engine::Transform* list, bool main, bool side) {
    if (!list) return;
    // The children are collected before any is detached, since SetParent changes the child list
    // the loop indexes.
    std::vector<engine::GameObject*> old;
    for (int i = 0; i < list->childCount(); ++i) old.push_back(&list->GetChild(i)->gameObject());
    for (auto* o : old) {
        // Out of the list at once: a claim rebuilds the list from inside the row's own click.
        o->SetActive(false);
        o->transform().SetParent(nullptr, false);
        engine::Destroy(o);
    }
    // Looked up again if Start found no manager. The old rows are already gone by now, so without
    // a tracker the list stays empty.
    if (!tracker_) tracker_ = Instance::Find<MissionManager>();
    if (!tracker_) return;
    const auto missions = tracker_->Missions;  // a claim below changes the tracker's list
    for (MissionType type : {MissionType::Main, MissionType::Side}) {
        if ((type == MissionType::Main && !main) || (type == MissionType::Side && !side)) continue;
        for (const auto& record : missions) {
            // Null records and keys without mission info get no row.
            const MissionInfo* info = record ? tracker_->GetInfo(record->MissionKey) : nullptr;
            if (info && info->Type == type) AddRow(*list, *info, record->Progress);
        }
    }
}

void MissionMenu::AddRow(engine::Transform& list, const MissionInfo& info, int progress) {
    engine::GameObject* row = engine::content::Instantiate(MissionSlot, &list);
    if (!row) return;
    row->name = "Mission_" + info.Key;
    const auto text = info.Localized();
    if (auto* icon = ChildAt(*row, 0))
        if (auto* image = icon->GetComponent<engine::ui::Image>()) image->sprite = info.Icon;
    SetText(ChildAt(*row, 1), text.Title);
    engine::GameObject* description = ChildAt(*row, 3);
    SetText(description, text.Description);
    if (description) description->SetActive(false);
    engine::Ref<MissionMenu> self(this);
    engine::Ref<engine::GameObject> rowRef(row);
    if (auto* button = row->GetComponent<engine::ui::Button>())
        button->onClick.AddListener(this, [self, rowRef] {
            if (auto* m = self.get(); m && rowRef) m->ToggleExtendSlot(*rowRef);
        });
    engine::GameObject* claim = ChildAt(*row, 2);
    if (!claim) return;
    // With a target of 10, a main mission at 9 hides its button and at 10 shows it; a side mission
    // shows it from 1.
    const bool claimable = info.Type == MissionType::Main ? progress >= info.TargetEventCount : progress > 0;
    claim->SetActive(claimable);
    // The claim handler keeps this address rather than a copy, so the MissionInfo returned by
    // GetInfo must outlive the row.
    const MissionInfo* mission = &info;
    engine::Ref<engine::GameObject> claimRef(claim);
    if (auto* button = claim->GetComponent<engine::ui::Button>())
        button->onClick.AddListener(this, [self, mission, claimRef] {
            auto* m = self.get();
            if (m && m->tracker_) m->tracker_->ClaimMission(*mission, claimRef ? &claimRef->transform() : nullptr);
        });
}

// The row's height is its only fold state: at 243 it is below 253 and unfolds, while an unfolded
// row is at least 263 and folds. Changes to the three constants must keep kExpandBelow between the
// other two.
void MissionMenu::ToggleExtendSlot(engine::GameObject& row) {
    auto* rect = row.GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const bool expand = rect->rect().height < kExpandBelow;
    engine::GameObject* description = ChildAt(row, 3);
    if (description) description->SetActive(expand);
    engine::Ref<engine::GameObject> rowRef(&row);
    engine::Ref<engine::GameObject> descRef(description);
    // The resize waits a frame so that the layout can size the newly shown description before its
    // height is read. The row may be destroyed in between, hence the handles.
    Delay::NextFrame(
        [rowRef, descRef, expand] {
            if (!rowRef) return;
            auto* r = rowRef->GetComponent<engine::ui::RectTransform>();
            if (!r) return;
            float descHeight = 0.0f;
            if (descRef)
                if (auto* d = descRef->GetComponent<engine::ui::RectTransform>()) descHeight = d->rect().height;
            // A description 120 high gives a row of 383; with none the row still opens to 263.
            r->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical,
                                         expand ? descHeight + kExpandedExtra : kCollapsedHeight);
        },
        this);
}
