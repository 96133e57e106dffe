/*
 * Lets the player drag wire ends onto sockets and reports the win once all are placed. A drag
 * lifts the wire end to the canvas; the drop either parents it to the matching socket, marks it
 * connected and raises OnCorrectPlaced, or sends it home. The manager listens to that event on
 * each wire and tests all isConnected flags. The wire pictures take no part in the rules: they
 * only follow their two end points.
 */
#include "site/repair/WireMatchManager.h"

#include <cmath>

#include "core/core/Instance.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

GRIYA_COMPONENT(DragAndDrop);
GRIYA_COMPONENT(DropZone);
GRIYA_COMPONENT(WireStretch);
GRIYA_COMPONENT(WireLine);
GRIYA_COMPONENT(MatchingWire);
GRIYA_COMPONENT(WireMatchManager);

using engine::ui::PointerEventData;

// --- wire ends ---------------------------------------------------------------------------

void DragAndDrop::Awake() {
    rectTransform_ = GetComponent<engine::ui::RectTransform>();
    canvasGroup_ = GetComponent<engine::ui::CanvasGroup>();
    // BlockHits works through this group, so a wire end without one gets it here; otherwise its
    // own graphic could stay in the way of the socket at the drop.
    if (!canvasGroup_) canvasGroup_ = &gameObject().AddComponent<engine::ui::CanvasGroup>();
}

void DragAndDrop::BlockHits(bool block) {
    if (canvasGroup_) canvasGroup_->blocksRaycasts = block;
}

void DragAndDrop::OnBeginDrag(const PointerEventData&) {
    if (!isActive || !rectTransform_) return;
    originalParent = engine::Ref<engine::Transform>(transform().parent());
    // On top of everything while it moves, and see-through for hits so the socket under the
    // pointer is found at the drop.
    auto* canvas = GetComponentInParent<engine::ui::Canvas>();
    if (canvas) {
        // SetParent with false keeps the local values, which mean another place under the canvas.
        // The position is read before the move and written back after it, so the wire end does not
        // jump.
        engine::Vec2 at = rectTransform_->position();
        transform().SetParent(&canvas->transform(), false);
        transform().SetAsLastSibling();
        rectTransform_->SetPosition(at);
    }
    BlockHits(false);
}

void DragAndDrop::OnDrag(const PointerEventData& e) {
    if (!isActive || !rectTransform_) return;
    auto* canvas = GetComponentInParent<engine::ui::Canvas>();
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The pointer's delta is divided by the canvas scale to keep the wire end under the pointer: a
    // delta of 10 at scale 2 moves it 5 canvas units. Without a canvas, or with a scale of zero,
    // the delta is used as it is.
    rectTransform_->anchoredPosition += e.delta / (scale > 0.0f ? scale : 1.0f);
}

void DragAndDrop::OnEndDrag(const PointerEventData& e) {
    if (!isActive) return;
    BlockHits(true);
    if (e.hit) engine::Log::Info("Hit:" + e.hit->name);
    // Only the hit object itself is searched, so the DropZone must sit on the very object that
    // receives the hit, not on a parent of it.
    auto* zone = e.hit ? e.hit->GetComponent<DropZone>() : nullptr;
    if (zone && zone->IsCorrectMatch(this)) {
        transform().SetParent(&zone->transform(), false);
        if (rectTransform_) rectTransform_->anchoredPosition = {0.0f, 0.0f};
        engine::Log::Info("Matched correctly!");
        // Set before the event is raised, because the manager's listener reads this flag at once;
        // the last wire would otherwise count as missing.
        isConnected = true;
        OnCorrectPlaced.Invoke();
        return;
    }
    if (e.hit) engine::Log::Info("Incorrect match!");
    ResetPosition();
}

void DragAndDrop::ResetPosition() {
    // With no parent recorded yet, the wire end stays where it is in the hierarchy and only its
    // offset is cleared.
    if (auto* home = originalParent.get()) transform().SetParent(home, false);
    if (rectTransform_) rectTransform_->anchoredPosition = {0.0f, 0.0f};
}

void DragAndDrop::ResetAll() {
    ResetPosition();
    isActive = true;
    isConnected = false;
    // A reset in the middle of a drag would otherwise leave the wire end transparent to hits until
    // the drop.
    BlockHits(true);
}

// --- the wire picture --------------------------------------------------------------------

void WireStretch::LateUpdate() {
    auto* image = wireImage.get();
    auto* from = startPoint.get();
    auto* to = endPoint.get();
    if (!isActive || !image || !from || !to) return;
    engine::Vec2 a = from->WorldRect().center();
    engine::Vec2 b = to->WorldRect().center();
    engine::Vec2 d = b - a;
    // The image is centred between the ends, turned along the line and made as long as their
    // distance. Ends at (0, 0) and (30, 40) give the centre (15, 20), a length of 50 and an angle
    // of about 53 degrees.
    image->SetPosition((a + b) * 0.5f);
    image->transform().SetLocalEulerAngles({0.0f, 0.0f, glm::degrees(std::atan2(d.y, d.x))});
    image->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, glm::length(d));
}

void WireLine::PopulateMesh(const engine::ui::Rect& rect, std::vector<engine::Vec2>& triangles) const {
    // Only the rectangle's width and centre count; the bar's breadth comes from thickness. At 90
    // degrees, with width 100 and thickness 14, along is (0, 1) and across is (-1, 0), so the bar
    // is 100 high and 14 wide.
    const float a = glm::radians(transform().localEulerAngles().z);
    const engine::Vec2 along(std::cos(a), std::sin(a));
    const engine::Vec2 across(-along.y, along.x);
    const engine::Vec2 c = rect.center();
    const engine::Vec2 h = along * (rect.width * 0.5f);
    const engine::Vec2 t = across * (thickness * 0.5f);
    const engine::Vec2 p0 = c - h - t, p1 = c + h - t, p2 = c + h + t, p3 = c - h + t;
    triangles.insert(triangles.end(), {p0, p1, p2, p0, p2, p3});
}

// --- the game ----------------------------------------------------------------------------

WireMatchManager* WireMatchManager::instance() {
    return Instance::Has<WireMatchManager>() ? Instance::Get<WireMatchManager>() : nullptr;
}

void WireMatchManager::Awake() { Instance::Set(this); }

void WireMatchManager::Start() {
    // The base binds the close button, so this override has to call it.
    RepairGameMenu::Start();
    for (auto& w : wires)
        if (auto* wire = w.get()) wire->OnCorrectPlaced.Add(this, [this] { CheckWireConnection(); });
}

void WireMatchManager::StartGame(std::function<void()> fix) {
    Show();
    // Clears isConnected flags from an earlier game, which would otherwise count towards this win.
    ResetWires();
    OnDoneFixing = std::move(fix);
    SwapChildIndicesRandomly(wireSlotDrop);
    OnStart.Invoke();
}

void WireMatchManager::ResetWires() {
    for (auto& w : wires)
        if (auto* wire = w.get()) wire->ResetAll();
}

bool WireMatchManager::IsAllConnected() const {
    for (const auto& w : wires)
        if (auto* wire = w.get(); wire && !wire->isConnected) return false;
    return true;
}

void WireMatchManager::CheckWireConnection() {
    if (!IsAllConnected()) return;
    // A connected wire end can be lifted and dropped on its socket again, which brings the check
    // back here; the emptied member keeps the callback from running a second time.
    if (auto fix = std::move(OnDoneFixing)) {
        OnDoneFixing = nullptr;
        fix();
    }
    OnWin.Invoke();
}

void WireMatchManager::CloseMiniGame() {
    ResetWires();
    OnClose.Invoke();
    Close();
}

void WireMatchManager::SwapChildIndicesRandomly(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    if (objects.empty()) {
        engine::Log::Warning("The obs array is empty or null!");
        return;
    }
    // Sibling indices can be exchanged only under one parent. The whole list is checked before the
    // first swap, so a bad entry leaves the order untouched.
    engine::Transform* parent = nullptr;
    for (size_t i = 0; i < objects.size(); ++i) {
        auto* obj = objects[i].get();
        engine::Transform* p = obj ? obj->transform().parent() : nullptr;
        if (i == 0) parent = p;
        if (!obj || p != parent) {
            engine::Log::Error("All objects in the array must have the same parent!");
            return;
        }
    }
    // A Fisher-Yates shuffle: with three sockets, entry 2 swaps with one of 0 to 2, then entry 1
    // with one of 0 to 1. An entry may draw itself and stay. The vector keeps its order; only the
    // sibling order changes.
    for (int n = static_cast<int>(objects.size()); n > 1;) {
        int k = engine::Random::Range(0, n);
        --n;
        engine::Transform& a = objects[static_cast<size_t>(k)]->transform();
        engine::Transform& b = objects[static_cast<size_t>(n)]->transform();
        // Both indices are read first, because moving a shifts b. Swapping A and C in A, B, C
        // gives B, C, A after the first move and C, B, A after the second.
        int ia = a.GetSiblingIndex(), ib = b.GetSiblingIndex();
        a.SetSiblingIndex(ib);
        b.SetSiblingIndex(ia);
    }
    engine::Log::Info("Swapped child indices randomly among the obs array!");
}
