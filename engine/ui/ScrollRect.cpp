/*
 * Turns a normalized position into a move of the content and back, using both rectangles on the
 * canvas. The position is not stored but measured from where the content lies, so moving the
 * content by other means changes it too. Scroll and the single-axis setters go through
 * SetNormalizedPosition, which applies the axis flags and the clamping.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

Rect ScrollRect::ViewRect() const {
    if (auto* v = viewport.get()) return v->WorldRect();
    return RectTransform::WorldRectOf(gameObject());
}

Vec2 ScrollRect::normalizedPosition() const {
    auto* c = content.get();
    if (!c) return {0.0f, 0.0f};
    Rect view = ViewRect(), r = c->WorldRect();
    Vec2 out{0.0f, 0.0f};
    float hiddenX = r.width - view.width;
    // The hidden width is the travel: content 300 wide in a view of 100 has 200, and a left edge
    // 50 before the view's reads 0.25.
    if (hiddenX > 0.0f) out.x = std::clamp((view.x - r.x) / hiddenX, 0.0f, 1.0f);
    float hiddenY = r.height - view.height;
    if (hiddenY > 0.0f) out.y = std::clamp((view.y - r.y) / hiddenY, 0.0f, 1.0f);
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    auto* c = content.get();
    if (!c) return;
    Rect view = ViewRect(), r = c->WorldRect();
    Vec2 before = normalizedPosition();
    Vec2 pos = c->position();
    float hiddenX = r.width - view.width;
    // Moves the pivot by the distance the left edge has to go. With 200 hidden, the view at 0 and
    // p.x 0.5, that edge belongs at -100.
    if (horizontal && hiddenX > 0.0f) pos.x += (view.x - std::clamp(p.x, 0.0f, 1.0f) * hiddenX) - r.x;
    float hiddenY = r.height - view.height;
    if (vertical && hiddenY > 0.0f) pos.y += (view.y - std::clamp(p.y, 0.0f, 1.0f) * hiddenY) - r.y;
    c->SetPosition(pos);
    Vec2 after = normalizedPosition();
    // Measured again after the move, so a request that clamping or a disabled axis cancels raises
    // no event.
    if (after != before) onValueChanged.Invoke(after);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::Scroll(Vec2 delta) {
    auto* c = content.get();
    if (!c) return;
    Rect view = ViewRect(), r = c->WorldRect();
    Vec2 n = normalizedPosition();
    float hiddenX = r.width - view.width, hiddenY = r.height - view.height;
    if (hiddenX > 0.0f) n.x += delta.x * scrollSensitivity / hiddenX;
    // Dividing by the hidden height turns canvas units into a fraction: a delta of 20 with 200
    // hidden lowers the position by 0.1 at sensitivity 1.
    if (hiddenY > 0.0f) n.y -= delta.y * scrollSensitivity / hiddenY;
    SetNormalizedPosition(n);
}

GRIYA_COMPONENT(ScrollRect);

}  // namespace engine::ui
