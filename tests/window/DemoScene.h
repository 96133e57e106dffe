#pragma once
// A scene made in code for the window checks and the frame-time benchmark: a ground plane,
// a sun, a camera rig, a row of coloured primitives, a stand-in person, and optionally a
// grid of extra primitives and a menu on the UI canvas.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/GameObject.h"

namespace griya::test {

struct DemoSceneOptions {
    int extraPrimitives = 0;  // a grid of boxes and spheres behind the row
    bool menu = false;        // a panel with a title, two buttons and a slider-like bar
};

struct DemoScene {
    engine::GameObject* camera = nullptr;
    engine::GameObject* redBox = nullptr;
    engine::GameObject* blueSphere = nullptr;
    engine::GameObject* person = nullptr;
    // Widgets whose centre colour the checks compare: object and expected colour.
    struct Widget {
        engine::GameObject* object;
        engine::Color color;
    };
    std::vector<Widget> widgets;
    engine::GameObject* title = nullptr;
};

DemoScene BuildDemoScene(const DemoSceneOptions& options);

}  // namespace griya::test
