#include "site/repair/Pipe.h"

#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "site/repair/PipeGameManager.h"

GRIYA_COMPONENT(Pipe);
GRIYA_COMPONENT(PipeShape);

void Pipe::Start() {
    if (button) button->onClick.AddListener(this, [this] { Rotate(); });
}

void Pipe::Initialize(PipeGameManager* manager) {
    pipeGameManager = engine::Ref<PipeGameManager>(manager);
    // A scrambled start: up to ten draws for an angle that is wrong; the tenth stands anyway.
    for (int i = 0; i < 10; ++i) {
        currentRotation = 90.0f * static_cast<float>(engine::Random::Range(0, 4));
        if (!IsCorrectlyRotated()) break;
    }
    isRotating = false;
    Show(-currentRotation);
}

void Pipe::Rotate() {
    if (isRotating) return;
    OnRotate.Invoke();
    isRotating = true;
    currentRotation = std::fmod(currentRotation + 90.0f, 360.0f);
    turnFrom_ = shownAngle_;
    turnTo_ = shownAngle_ - 90.0f;  // the short way round: a quarter turn clockwise
    turnElapsed_ = 0.0f;
    Show(turnFrom_);
    // The win test sees the new angle before the turn is drawn.
    if (auto* m = pipeGameManager.get()) m->CheckPipeCorrection();
}

void Pipe::Update() {
    if (!isRotating) return;
    if (turnElapsed_ < rotationDuration) {
        turnElapsed_ += engine::Time::deltaTime;
        float t = rotationDuration > 0.0f ? std::min(1.0f, turnElapsed_ / rotationDuration) : 1.0f;
        Show(turnFrom_ + (turnTo_ - turnFrom_) * t);
        if (turnElapsed_ < rotationDuration) return;
    }
    Show(-currentRotation);
    isRotating = false;
}

bool Pipe::IsCorrectlyRotated() const {
    for (float correct : CorrectRotations)
        if (currentRotation == std::trunc(correct)) return true;
    return false;
}

void Pipe::Show(float angle) {
    shownAngle_ = angle;
    transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
}

void PipeShape::PopulateMesh(const engine::ui::Rect& rect, std::vector<engine::Vec2>& triangles) const {
    // The piece's own turn, or its parent's when the shape sits on a child of the piece.
    float degrees = 0.0f;
    if (auto* pipe = GetComponentInParent<Pipe>()) degrees = pipe->ShownAngle();
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    const engine::Vec2 centre = rect.center();
    const float half = std::min(rect.width, rect.height) * 0.5f;
    const float w = thickness * 0.5f;
    auto put = [&](engine::Vec2 p) { return centre + half * engine::Vec2(c * p.x - s * p.y, s * p.x + c * p.y); };
    auto quad = [&](engine::Vec2 lo, engine::Vec2 hi) {
        engine::Vec2 p0 = put(lo), p1 = put({hi.x, lo.y}), p2 = put(hi), p3 = put({lo.x, hi.y});
        triangles.insert(triangles.end(), {p0, p1, p2, p0, p2, p3});
    };
    // Arms from the centre to the edges, in the unit square [-1, 1]².
    quad({-1.0f, -w}, {w, w});  // left arm (every kind has it) with the centre
    if (kind == "Lurus" || kind == "Tiga") quad({w, -w}, {1.0f, w});
    if (kind == "Siku" || kind == "Tiga") quad({-w, w}, {w, 1.0f});
}
