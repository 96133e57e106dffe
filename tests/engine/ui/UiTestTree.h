#pragma once
// Small builders for widget trees in the UI tests.
#include <string>

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace griya::test {

// A root canvas object named `name`.
inline engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto* go = engine::NewGameObject(name);
    go->AddComponent<engine::ui::RectTransform>();
    go->AddComponent<engine::ui::Canvas>().sortingOrder = sortingOrder;
    return go;
}

// A child with a rectangle at (x, y) (lower-left corner, relative to the parent's lower-left
// corner) of size (w, h).
inline engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent, float x, float y, float w,
                                    float h) {
    auto* go = engine::NewGameObject(name, &parent->transform());
    auto& rt = go->AddComponent<engine::ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
    rt.pivot = {0.0f, 0.0f};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return go;
}

}  // namespace griya::test
