// Runs the window build's screenshot mode on a scene made in code and checks the picture:
// not blank, the 3D objects where the camera puts them, and the menu widgets where the
// widget tree says, at several window sizes. Needs a display (CTest runs it under Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include <SDL.h>
#include <stb_image.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/IconModels.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/WindowApp.h"
#include "tests/support/Harness.h"
#include "tests/window/DemoScene.h"
#include "tests/window/WindowShot.h"

using namespace engine;

namespace {

using griya::test::OutputPath;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    Color At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    // Pixel at a screen point (origin top-left).
    Color At(Vec2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
};

Picture Load(const std::string& path) {
    Picture pic;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &pic.width, &pic.height, &channels, 3);
    if (data) {
        pic.rgb.assign(data, data + static_cast<size_t>(pic.width) * pic.height * 3);
        stbi_image_free(data);
    }
    return pic;
}

float Diff(const Color& a, const Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Screen pixel (top-left origin) of a world point seen by the main camera.
Vec2 Project(Vec3 world, const Picture& pic) {
    Vec3 v = Camera::main()->WorldToViewportPoint(world, static_cast<float>(pic.width) / static_cast<float>(pic.height));
    return {v.x * pic.width, (1.0f - v.y) * pic.height};
}

int RunShot(griya::test::Harness& h, const std::string& file, int width, int height, int frames = 3) {
    WindowOptions o;
    o.window.width = width;
    o.window.height = height;
    o.window.vsync = false;
    o.window.resizable = false;
    o.frames = frames;
    o.screenshotPath = OutputPath(file);
    o.audio = false;
    return RunWindowed(h.runtime(), o);
}

}  // namespace

class WindowScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    }
};

TEST_F(WindowScreenshot, SceneAndMenuLandWhereCameraAndTreeSayAtEverySize) {
    struct Size {
        int w, h;
    } sizes[] = {{960, 540}, {1280, 720}, {800, 600}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        griya::test::Harness h;
        auto scene = griya::test::BuildDemoScene({.menu = true});
        std::string file = "window-menu-" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png";
        ASSERT_EQ(RunShot(h, file, size.w, size.h), kWindowOk);
        Picture pic = Load(OutputPath(file));
        ASSERT_EQ(pic.width, size.w);
        ASSERT_EQ(pic.height, size.h);

        // Not blank: many distinct colours, not one flat fill.
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 2 < pic.rgb.size(); i += 3 * 7)
            colours.insert(pic.rgb[i] << 16 | pic.rgb[i + 1] << 8 | pic.rgb[i + 2]);
        EXPECT_GT(colours.size(), 200u);

        // Widgets: sample inside each rectangle beside its centre (labels sit in the middle).
        auto* canvas = engine::Runtime::Current().FindObjectOfType<ui::Canvas>();
        ASSERT_NE(canvas, nullptr);
        for (const auto& w : scene.widgets) {
            ui::Rect r = ui::RectTransform::WorldRectOf(*w.object);
            Vec2 p = canvas->CanvasToScreen({r.x + r.width * 0.08f, r.center().y});
            EXPECT_LT(Diff(pic.At(p), w.color), 0.12f) << w.object->name << " at " << p.x << "," << p.y;
            // Just outside the left edge the widget is gone (it is where the tree says, not wider).
            if (w.object->name != "Panel") {
                Vec2 out = canvas->CanvasToScreen({r.x - 12.0f, r.center().y});
                EXPECT_GT(Diff(pic.At(out), w.color), 0.2f) << w.object->name << " edge";
            }
        }
        // The title's text is drawn: light glyph pixels inside its rectangle.
        ui::Rect tr = ui::RectTransform::WorldRectOf(*scene.title);
        Vec2 a = canvas->CanvasToScreen({tr.x, tr.yMax()}), b = canvas->CanvasToScreen({tr.xMax(), tr.y});
        int bright = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
                if (pic.At(x, y).r > 0.8f && pic.At(x, y).b > 0.6f) ++bright;
        EXPECT_GT(bright, 30);

        // 3D: the red box and blue sphere where the camera projects them, sky above.
        Color box = pic.At(Project(scene.redBox->transform().position(), pic));
        EXPECT_GT(box.r, 0.35f);
        EXPECT_LT(box.g, box.r * 0.5f);
        Color sphere = pic.At(Project(scene.blueSphere->transform().position(), pic));
        EXPECT_GT(sphere.b, sphere.r * 1.5f);
        Color sky = pic.At(size.w * 3 / 4, 2);
        EXPECT_GT(sky.b, sky.r);
        EXPECT_GT(sky.b, 0.5f);
    }
}

TEST_F(WindowScreenshot, RenderScaleSolidBackgroundAndCharacter) {
    griya::test::Harness h;
    auto scene = griya::test::BuildDemoScene({});
    RenderSettings::Current().renderScale = 0.5f;
    auto* cam = scene.camera->GetComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.8f, 0.1f, 0.8f, 1};
    ASSERT_EQ(RunShot(h, "window-scaled.png", 640, 360), kWindowOk);
    Picture pic = Load(OutputPath("window-scaled.png"));
    ASSERT_EQ(pic.width, 640);
    EXPECT_LT(Diff(pic.At(320, 3), cam->backgroundColor), 0.05f);
    Color box = pic.At(Project(scene.redBox->transform().position(), pic));
    EXPECT_GT(box.r, 0.35f);
    EXPECT_LT(box.g, box.r * 0.5f);
    // The stand-in person's orange shirt at its torso.
    Color shirt = pic.At(Project(scene.person->transform().TransformPoint({0, 1.2f, 0}), pic));
    EXPECT_GT(shirt.r, shirt.g);
    EXPECT_GT(shirt.g, shirt.b);
}

TEST_F(WindowScreenshot, UnwritablePathIsReportedNotSwallowed) {
    griya::test::Harness h;
    griya::test::BuildDemoScene({});
    WindowOptions o;
    o.window.width = 320;
    o.window.height = 200;
    o.frames = 1;
    o.audio = false;
    o.screenshotPath = "/nonexistent-folder/for-sure/shot.png";
    EXPECT_EQ(RunWindowed(h.runtime(), o), kScreenshotFailed);
    EXPECT_TRUE(h.LogContains("Screenshot"));
}

namespace {

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = 0;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}
void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    SDL_PushEvent(&e);
}
void PushKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

}  // namespace

// The window's own mouse and keyboard events reach the widgets through the same calls tests
// use: a click on the button runs its listener, a click on the field focuses it, typing
// (with a backspace) edits it and keeps the game's keys quiet, Return submits; a key pressed
// with no field focused reaches the game.
TEST_F(WindowScreenshot, ClicksAndTypingReachTheWidgets) {
    griya::test::Harness h;
    auto scene = griya::test::BuildDemoScene({.menu = true});
    auto* accept = engine::GameObject::Find("Canvas/Panel/Terima");
    ASSERT_NE(accept, nullptr);
    int clicks = 0;
    accept->GetComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });

    auto* canvas = engine::Runtime::Current().FindObjectOfType<ui::Canvas>();
    auto* fieldObj = engine::NewGameObject("Nama", &canvas->transform());
    auto& rt = fieldObj->AddComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = Vec2(0.0f);
    rt.anchoredPosition = {1300, 200};
    rt.sizeDelta = {500, 90};
    fieldObj->AddComponent<ui::Image>().color = Color::White();
    auto& field = fieldObj->AddComponent<ui::InputField>();
    std::string submitted;
    field.onSubmit.AddListener([&](const std::string& t) { submitted = t; });
    bool gameSawW = false, gameSawE = false;

    WindowOptions o;
    o.window.width = 960;
    o.window.height = 540;
    o.window.vsync = false;
    o.frames = 12;
    o.audio = false;
    o.targetFrameRate = 0;
    o.beforeFrame = [&](engine::Runtime&, int frame) {
        auto at = [&](engine::GameObject* obj) {
            return canvas->CanvasToScreen(ui::RectTransform::WorldRectOf(*obj).center());
        };
        if (frame == 1) {
            Vec2 p = at(accept);
            PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(p.x), static_cast<int>(p.y));
            PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(p.x), static_cast<int>(p.y));
        }
        if (frame == 3) {
            Vec2 p = at(fieldObj);
            PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(p.x), static_cast<int>(p.y));
            PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(p.x), static_cast<int>(p.y));
        }
        if (frame == 5) {
            PushKey(SDL_SCANCODE_W, true);  // typed into the field, not walking
            PushText("Budi Santosoo");
            PushKey(SDL_SCANCODE_W, false);
            PushKey(SDL_SCANCODE_BACKSPACE, true);
            PushKey(SDL_SCANCODE_BACKSPACE, false);
        }
        if (frame == 6) gameSawW = Input::GetKey(Key::W) || Input::GetKeyDown(Key::W);
        if (frame == 7) {
            PushKey(SDL_SCANCODE_RETURN, true);
            PushKey(SDL_SCANCODE_RETURN, false);
        }
        if (frame == 9) {
            Vec2 p = canvas->CanvasToScreen({960, 900});  // empty space: the field lets go
            PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(p.x), static_cast<int>(p.y));
            PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(p.x), static_cast<int>(p.y));
            PushKey(SDL_SCANCODE_E, true);
        }
        if (frame == 11) gameSawE = Input::GetKey(Key::E);
    };
    ASSERT_EQ(RunWindowed(h.runtime(), o), kWindowOk);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(field.text(), "Budi Santoso");
    EXPECT_EQ(submitted, "Budi Santoso");
    EXPECT_FALSE(gameSawW);
    EXPECT_TRUE(gameSawE);
}

namespace {

// Pixels whose colour differs by more than `threshold`, and how many of them got darker in `b`.
struct PictureDiff {
    int changed = 0, darker = 0;
};
PictureDiff Compare(const Picture& a, const Picture& b, float threshold) {
    PictureDiff d;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            Color ca = a.At(x, y), cb = b.At(x, y);
            if (Diff(ca, cb) <= threshold) continue;
            ++d.changed;
            if (cb.r + cb.g + cb.b < ca.r + ca.g + ca.b) ++d.darker;
        }
    }
    return d;
}

}  // namespace

// The drawing choices show: the sun's shadow map darkens the ground behind the objects
// (and only there), multisampling smooths edges without changing flat areas, and a material's
// picture draws its pattern across the box it covers. The pictures stay beside the test.
TEST_F(WindowScreenshot, ShadowsMultisamplingAndPicturesShow) {
    griya::test::Harness h;
    auto scene = griya::test::BuildDemoScene({});
    Light* sun = Light::Sun();
    ASSERT_NE(sun, nullptr);
    RenderSettings::Current().msaaSamples = 1;

    sun->shadowStrength = 0.0f;
    ASSERT_EQ(RunShot(h, "window-shadows-off.png", 640, 360), kWindowOk);
    sun->shadowStrength = 1.0f;
    ASSERT_EQ(RunShot(h, "window-shadows-on.png", 640, 360), kWindowOk);
    Picture off = Load(OutputPath("window-shadows-off.png")), on = Load(OutputPath("window-shadows-on.png"));
    ASSERT_EQ(on.width, 640);
    PictureDiff shadow = Compare(off, on, 0.06f);
    EXPECT_GT(shadow.changed, 500) << "shadows cover some ground";
    EXPECT_GT(shadow.darker, shadow.changed * 9 / 10) << "a shadow only darkens";
    EXPECT_LT(shadow.changed, 640 * 360 / 3) << "most of the picture is lit the same";

    RenderSettings::Current().msaaSamples = 8;
    ASSERT_EQ(RunShot(h, "window-msaa.png", 640, 360), kWindowOk);
    Picture smooth = Load(OutputPath("window-msaa.png"));
    PictureDiff edges = Compare(on, smooth, 0.02f);
    EXPECT_GT(edges.changed, 100) << "edges are blended";
    EXPECT_LT(edges.changed, 640 * 360 / 10) << "flat areas stay as they were";
    RenderSettings::Current().msaaSamples = 1;

    auto& box = *scene.redBox->GetComponent<MeshRenderer>();
    box.material.texture = "Tex_Checker";
    box.material.color = Color::White();
    box.material.tiling = {4.0f, 4.0f};
    ASSERT_EQ(RunShot(h, "window-picture.png", 640, 360), kWindowOk);
    Picture pic = Load(OutputPath("window-picture.png"));
    Vec2 c = Project(scene.redBox->transform().position(), pic);
    float darkest = 1.0f, lightest = 0.0f;
    for (int dy = -12; dy <= 12; dy += 2) {
        for (int dx = -12; dx <= 12; dx += 2) {
            Color p = pic.At(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy);
            darkest = std::min(darkest, p.g);
            lightest = std::max(lightest, p.g);
        }
    }
    EXPECT_GT(lightest - darkest, 0.3f) << "the checker pattern shows on the box";
}

// A sprite with a model shows that model's picture in place of the stand-in tile: the icon's
// square changes, and holds the model's many shades rather than one tile colour and a label.
TEST_F(WindowScreenshot, SpritesWithAModelShowItsPicture) {
    auto shades = [](const Picture& p, Vec2 c) {
        std::set<int> seen;
        for (int dy = -40; dy <= 40; dy += 2)
            for (int dx = -40; dx <= 40; dx += 2) {
                Color k = p.At(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy);
                seen.insert(static_cast<int>(k.r * 15) * 256 + static_cast<int>(k.g * 15) * 16 +
                            static_cast<int>(k.b * 15));
            }
        return seen.size();
    };
    const Vec2 icon(1760.0f / 1920.0f * 960.0f, (1080.0f - 940.0f) / 1080.0f * 540.0f);
    Picture tile, model;
    {
        griya::test::Harness h;
        griya::test::BuildDemoScene({.menu = true});
        ASSERT_EQ(RunShot(h, "window-icon-tile.png", 960, 540), kWindowOk);
        tile = Load(OutputPath("window-icon-tile.png"));
    }
    {
        griya::test::Harness h;
        griya::test::BuildDemoScene({.menu = true});
        IconModels::SetLookup([](const std::string& s) { return s == "Icons/MoneyBag" ? "Model_Bed_Mewah" : ""; });
        ASSERT_EQ(RunShot(h, "window-icon-model.png", 960, 540), kWindowOk);
        IconModels::SetLookup(nullptr);
        model = Load(OutputPath("window-icon-model.png"));
    }
    ASSERT_EQ(model.width, 960);
    int changed = 0;
    for (int dy = -40; dy <= 40; ++dy)
        for (int dx = -40; dx <= 40; ++dx)
            changed += Diff(tile.At(static_cast<int>(icon.x) + dx, static_cast<int>(icon.y) + dy),
                            model.At(static_cast<int>(icon.x) + dx, static_cast<int>(icon.y) + dy)) > 0.1f;
    EXPECT_GT(changed, 2000);
    EXPECT_GT(shades(model, icon), shades(tile, icon));
    EXPECT_GT(shades(model, icon), 12u);
}
