#pragma once
// One tappable piece of the pipe repair game. A tap turns it a quarter turn clockwise over
// rotationDuration (taps during a turn are ignored) and asks the game, at once, whether the
// level is now solved. The piece is right when its angle equals the whole-number part of any
// of its correct angles.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

class PipeGameManager;

class Pipe : public engine::Behaviour {
public:
    float rotationDuration = 0.25f;
    std::vector<float> CorrectRotations;
    // The tap target; its clicks turn the piece.
    engine::Ref<engine::ui::Button> button;

    template <class V>
    void Visit(V& v) {
        v("rotationDuration", rotationDuration);
        v("CorrectRotations", CorrectRotations);
        v("button", button);
    }

    engine::Ref<PipeGameManager> pipeGameManager;
    float currentRotation = 0.0f;  // 0, 90, 180 or 270
    engine::Event<> OnRotate;
    bool isRotating = false;

    void Start() override;
    void Update() override;

    void Initialize(PipeGameManager* manager);
    void Rotate();
    bool IsCorrectlyRotated() const;
    // The angle shown now, degrees about the screen axis (negative: clockwise).
    float ShownAngle() const { return shownAngle_; }

private:
    void Show(float angle);
    float shownAngle_ = 0.0f;
    float turnFrom_ = 0.0f;
    float turnTo_ = 0.0f;
    float turnElapsed_ = 0.0f;
};

// The drawn pipe: a straight, elbow, tee or end piece filling its rectangle, turned as its
// Pipe is shown (the UI draws rectangles upright, so the shape carries the turn itself).
class PipeShape : public engine::ui::Graphic {
public:
    // "Lurus" (left-right), "Siku" (left-top), "Tiga" (left-top-right), "Ujung" (left only).
    std::string kind = "Lurus";
    float thickness = 0.34f;  // of the rectangle's width

    template <class V>
    void Visit(V& v) {
        Graphic::Visit(v);
        v("kind", kind);
        v("thickness", thickness);
    }

    void PopulateMesh(const engine::ui::Rect& rect, std::vector<engine::Vec2>& triangles) const override;
};
