#pragma once
// The wire repair game, a menu with one scene instance (filed in Instance). StartGame shows
// it with a fix callback, sends every wire end home and shuffles the sockets; dropping each
// wire end on its own socket wins: the fix callback once per game, OnWin at every check that
// finds all connected.
#include <functional>
#include <vector>

#include "site/repair/RepairGameMenu.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

class WireMatchManager;

// A draggable wire end. Its home (originalParent) is where a failed drop returns it; a drag
// starting from its socket makes the socket its home, so it stays connected.
class DragAndDrop : public engine::Behaviour, public engine::ui::DragHandler {
public:
    bool isActive = true;
    engine::Ref<engine::Transform> originalParent;

    template <class V>
    void Visit(V& v) {
        v("isActive", isActive);
        v("originalParent", originalParent);
    }

    bool isConnected = false;
    engine::Event<> OnCorrectPlaced;

    void Awake() override;
    void OnBeginDrag(const engine::ui::PointerEventData& e) override;
    void OnDrag(const engine::ui::PointerEventData& e) override;
    void OnEndDrag(const engine::ui::PointerEventData& e) override;

    void Activate(bool active) { isActive = active; }
    void ResetAll();
    void ResetPosition();

private:
    void BlockHits(bool block);
    engine::ui::RectTransform* rectTransform_ = nullptr;
    engine::ui::CanvasGroup* canvasGroup_ = nullptr;
};

// A socket: the one wire end that belongs here.
class DropZone : public engine::Behaviour {
public:
    engine::Ref<DragAndDrop> correctDragObj;

    template <class V>
    void Visit(V& v) {
        v("correctDragObj", correctDragObj);
    }

    bool IsCorrectMatch(const DragAndDrop* wire) const { return wire && wire == correctDragObj.get(); }
};

// The wire picture stretched between two UI points, each frame.
class WireStretch : public engine::Behaviour {
public:
    bool isActive = true;
    engine::Ref<engine::ui::RectTransform> wireImage;
    engine::Ref<engine::ui::RectTransform> startPoint;
    engine::Ref<engine::ui::RectTransform> endPoint;

    template <class V>
    void Visit(V& v) {
        v("isActive", isActive);
        v("wireImage", wireImage);
        v("startPoint", startPoint);
        v("endPoint", endPoint);
    }

    void Activate(bool active) { isActive = active; }
    void LateUpdate() override;
};

// The drawn wire: a bar along its rectangle's length, turned by its object's rotation (the UI
// draws rectangles upright, so the shape carries the turn itself).
class WireLine : public engine::ui::Graphic {
public:
    float thickness = 14.0f;  // canvas units

    template <class V>
    void Visit(V& v) {
        Graphic::Visit(v);
        v("thickness", thickness);
    }

    void PopulateMesh(const engine::ui::Rect& rect, std::vector<engine::Vec2>& triangles) const override;
};

// A marker on wire objects; no behaviour.
class MatchingWire : public engine::Behaviour {};

class WireMatchManager : public RepairGameMenu {
public:
    std::vector<engine::Ref<DragAndDrop>> wires;
    std::vector<engine::Ref<engine::GameObject>> wireSlotDrop;

    template <class V>
    void Visit(V& v) {
        RepairGameMenu::Visit(v);
        v("wires", wires);
        v("wireSlotDrop", wireSlotDrop);
    }

    static WireMatchManager* instance();

    void Awake() override;
    void Start() override;

    void StartGame(std::function<void()> fix);
    void CloseMiniGame() override;
    void CheckWireConnection();
    bool IsAllConnected() const;
    void ResetWires();
    static void SwapChildIndicesRandomly(const std::vector<engine::Ref<engine::GameObject>>& objects);
};
