#pragma once
// Draws the retained widget tree (engine/ui) with Dear ImGui's draw lists, in the order of
// the event system's draw list: images as filled rectangles (a sprite pictured from its
// model, see IconCache; other sprites as generated tiles: a colour from the sprite key with
// a short label), fills as the
// visible part, texts with the colour and bold runs of their rich text wrapped to their
// rectangle, each clipped by the masks above it. The font is DejaVu
// Sans (or Noto Sans) so every Indonesian text shows; the widget tree measures text with it
// while the window is open.
#include <memory>
#include <string>

union SDL_Event;
struct ImFont;
struct ImDrawList;

namespace engine {

class IconCache;
class Runtime;
class Window;
namespace ui {
struct DrawItem;
}  // namespace ui

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(Window& window, std::string* error);
    void Shutdown();
    void HandleEvent(const SDL_Event& e);
    // Draws the tree of the runtime's scene over what is in the framebuffer: Build (CPU
    // only: the widget draw list into ImGui's lists) then Submit (the GL calls).
    void Render(Runtime& runtime, int widthPixels, int heightPixels) {
        Build(runtime, widthPixels, heightPixels);
        Submit();
    }
    void Build(Runtime& runtime, int widthPixels, int heightPixels);
    void Submit();

    // The font file in use (empty: ImGui's built-in font, ASCII only).
    const std::string& fontPath() const { return fontPath_; }
    // Size in canvas units of a text at a font size, as drawn (the measurer it installs).
    float MeasureWidth(const std::string& utf8, float fontSize, bool bold) const;
    // The pictures of models made so far (null before Init).
    const IconCache* icons() const { return icons_.get(); }

private:
    void DrawImage(const ui::DrawItem& item, ImDrawList* dl);
    void DrawText(const ui::DrawItem& item, ImDrawList* dl);
    void DrawShape(const ui::DrawItem& item, ImDrawList* dl);

    bool ready_ = false;
    bool built_ = false;
    bool logViewerOpen_ = false;
    bool measurerInstalled_ = false;
    float pixelToDisplay_ = 1.0f;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    std::string fontPath_;
    unsigned int fontTexture_ = 0;  // the glyph atlas (GL name)
    std::unique_ptr<IconCache> icons_;
};

}  // namespace engine
