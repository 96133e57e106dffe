/*
 * Puts a fixed scene together in code and hands back pointers to the objects a caller needs to
 * find again. One helper makes unparented mesh objects in the world, the other makes rectangles
 * nested under a canvas or panel, and the build function calls them with hard-coded places and
 * colours. Fog and sky go into the current render settings, not into the returned struct, so they
 * are shared state that the build overwrites.
 */
#include "tests/window/DemoScene.h"

#include "engine/base/Frame.h"
#include "engine/base/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CharacterModel.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace griya::test {

namespace {

// Returns the new object so that the caller can keep the pointer or adjust it further, as is done
// to turn off the ground's shadow.
GameObject* Primitive(const char* name, PrimitiveType type, Vec3 pos, Vec3 scale, Color color) {
    auto* go = NewGameObject(name);
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(scale);
    go->AddComponent<MeshRenderer>(type, color);
    return go;
}

// A widget with a rectangle of `size` whose centre sits at `centre` (canvas units from the
// bottom-left of its parent).
GameObject* Widget(const char* name, Transform* parent, Vec2 centre, Vec2 size) {
    auto* go = NewGameObject(name, parent);
    auto& rt = go->AddComponent<ui::RectTransform>();
    // Both anchors sit on the same corner of the parent, so the position is a plain offset from
    // that corner and sizeDelta is the whole size, not an addition to a stretched one.
    rt.anchorMin = rt.anchorMax = Vec2(0.0f);
    rt.pivot = Vec2(0.5f);
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    return go;
}

}  // namespace

// Without options.menu, title stays null and widgets stays empty, so callers must check before
// using them.
DemoScene BuildDemoScene(const DemoSceneOptions& options) {
    DemoScene s;
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    // The row stands about 10 to 14 units from the virtual camera, well short of the fog, so its
    // colours stay unmixed; only the deeper rows of extras reach it.
    rs.fogStartDistance = 30.0f;
    rs.fogEndDistance = 120.0f;
    rs.fogColor = {0.75f, 0.85f, 0.95f, 1.0f};
    rs.skyMode = SkyMode::Gradient;

    auto* sun = NewGameObject("Sun");
    sun->transform().SetRotation(math::Euler(50.0f, 30.0f, 0.0f));  // from behind the camera, a little left
    auto& light = sun->AddComponent<Light>();
    light.intensity = 1.1f;
    light.shadowStrength = 0.8f;

    Primitive("Ground", PrimitiveType::Plane, {0, 0, 40}, {20, 1, 20}, {0.35f, 0.6f, 0.3f, 1})
        ->GetComponent<MeshRenderer>()
        ->castShadows = false;  // the ground only receives
    s.redBox = Primitive("RedBox", PrimitiveType::Box, {0, 1, 0}, {2, 2, 2}, {0.9f, 0.15f, 0.1f, 1});
    s.blueSphere = Primitive("BlueSphere", PrimitiveType::Sphere, {-3.5f, 1, 1}, {2, 2, 2}, {0.15f, 0.3f, 0.95f, 1});
    Primitive("Capsule", PrimitiveType::Capsule, {3.5f, 1, 1}, {1, 1, 1}, {0.95f, 0.8f, 0.2f, 1});
    Primitive("Cylinder", PrimitiveType::Cylinder, {6.5f, 1, 3}, {1, 1, 1}, {0.6f, 0.3f, 0.8f, 1});
    Primitive("Sign", PrimitiveType::Quad, {-6.5f, 1.5f, 3}, {2, 1.2f, 1}, {1, 1, 1, 1});

    s.person = NewGameObject("Person");
    s.person->transform().SetPosition({1.8f, 0, -2.5f});
    // A yaw of 200 degrees turns +Z to about (-0.34, 0, -0.94), so the person faces back towards
    // the camera's side.
    s.person->transform().SetRotation(math::Euler(0, 200, 0));
    auto& model = s.person->AddComponent<CharacterModel>();
    model.ShirtColor = {0.95f, 0.45f, 0.1f, 1};
    model.ApplyState("Walk", 1.0f);

    // A grid of extra shapes stretching back from the row.
    for (int i = 0; i < options.extraPrimitives; ++i) {
        // Forty to a row, filling x from -39 to 39: i = 45 gives column 5, row 1, hence x = -29
        // and z = 10.
        int col = i % 40, row = i / 40;
        Vec3 p(-39.0f + col * 2.0f, 0.5f, 8.0f + row * 2.0f);
        // Red steps with the column and blue with the row, through five levels from 0.3 to 1.0;
        // column 2 gives 0.65. The cast keeps the division from truncating.
        Color c{0.3f + 0.7f * static_cast<float>(col % 5) / 4.0f, 0.4f, 0.3f + 0.7f * static_cast<float>(row % 5) / 4.0f, 1};
        // A row holds an even number, so the parity of i is that of the column: shapes alternate
        // along a row and repeat down each column.
        Primitive("Extra", i % 2 ? PrimitiveType::Sphere : PrimitiveType::Box, p, Vec3(0.9f), c);
    }

    // The camera rig: the real camera with a brain, one virtual camera behind the row.
    s.camera = NewGameObject("Main Camera");
    s.camera->tag = "MainCamera";
    s.camera->AddComponent<Camera>();
    s.camera->AddComponent<CameraBrain>();
    auto* vcamObj = NewGameObject("VCam");
    // The view is set here, not on the main camera's own transform: the aim drops 3 units over 10
    // forward, about 17 degrees down.
    vcamObj->transform().SetPosition({0, 4, -9});
    vcamObj->transform().LookAt({0, 1, 1});
    auto& vcam = vcamObj->AddComponent<VirtualCamera>();
    vcam.Lens.FieldOfView = 55.0f;

    if (options.menu) {
        auto* canvasObj = NewGameObject("Canvas");
        canvasObj->AddComponent<ui::Canvas>();
        // A menu panel on the left, with a title, two buttons and a placeholder icon.
        auto* panel = Widget("Panel", &canvasObj->transform(), {360, 540}, {560, 800});
        panel->AddComponent<ui::Image>().color = {0.12f, 0.14f, 0.2f, 0.92f};
        // Children are placed from the panel's bottom-left corner, which is at (80, 140) on the
        // canvas; x = 280 is half the panel's width and centres them.
        s.title = Widget("Title", &panel->transform(), {280, 720}, {500, 90});
        auto& title = s.title->AddComponent<ui::Text>();
        title.text = "<b>Kamar</b> Kost <color=#ffd34d>Nyaman</color>";
        title.fontSize = 56;
        title.color = Color::White();
        auto* accept = Widget("Terima", &panel->transform(), {280, 420}, {420, 120});
        accept->AddComponent<ui::Image>().color = {0.2f, 0.75f, 0.35f, 1};
        accept->AddComponent<ui::Button>();
        // Half of the button's 420 by 120 as the centre, with the same size, makes the label cover
        // the button exactly.
        auto& acceptLabel = Widget("Label", &accept->transform(), {210, 60}, {420, 120})->AddComponent<ui::Text>();
        acceptLabel.text = "Terima";
        acceptLabel.fontSize = 44;
        acceptLabel.color = Color::White();
        auto* refuse = Widget("Tolak", &panel->transform(), {280, 250}, {420, 120});
        refuse->AddComponent<ui::Image>().color = {0.85f, 0.2f, 0.2f, 1};
        refuse->AddComponent<ui::Button>();
        auto* icon = Widget("Icon", &canvasObj->transform(), {1760, 940}, {200, 200});
        auto& iconImage = icon->AddComponent<ui::Image>();
        iconImage.sprite = "Icons/MoneyBag";
        // These repeat the image colours set above, so change both together. The panel is listed
        // with alpha 1 though its image has 0.92.
        s.widgets = {{panel, {0.12f, 0.14f, 0.2f, 1}}, {accept, {0.2f, 0.75f, 0.35f, 1}}, {refuse, {0.85f, 0.2f, 0.2f, 1}}};
        // The label of the accept button sits at its centre; the check samples beside it.
    }
    return s;
}

}  // namespace griya::test
