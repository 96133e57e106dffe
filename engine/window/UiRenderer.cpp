#include "engine/window/UiRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LogViewer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SavedGamePicker.h"
#include "engine/ui/Text.h"
#include "engine/window/GlApi.h"
#include "engine/window/IconCache.h"
#include "engine/window/Window.h"

namespace engine {

namespace {

constexpr float kAtlasFontSize = 40.0f;  // glyphs are rasterised once at this size and scaled

const char* const kRegularFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/noto/NotoSans-Regular.ttf",
};
const char* const kBoldFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
    "/usr/share/fonts/noto/NotoSans-Bold.ttf",
};

bool Exists(const char* path) { return std::ifstream(path).good(); }

// Latin with its extensions, punctuation, currency signs and a few symbols menus use.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x024F, 0x2000, 0x206F, 0x20A0, 0x20CF,
                                0x2100, 0x214F, 0x2190, 0x21FF, 0x2200, 0x22FF, 0x25A0, 0x25FF, 0};

ImU32 ToImColor(const Color& c) {
    auto b = [](float f) { return static_cast<int>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// The stand-in for a sprite key with no picture (a typo in content; IconCache names it in the
// log): a stable colour for the key, so each such tile is recognisable, and a short label.
Color PlaceholderColor(const std::string& key) {
    uint32_t h = 2166136261u;
    for (unsigned char c : key) h = (h ^ c) * 16777619u;
    float hue = static_cast<float>(h % 360u) / 60.0f;
    float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = 1, g = x; break;
        case 1: r = x, g = 1; break;
        case 2: g = 1, b = x; break;
        case 3: g = x, b = 1; break;
        case 4: r = x, b = 1; break;
        default: r = 1, b = x; break;
    }
    // pastel, so the tile tints well and dark labels stay readable
    return {0.45f + 0.4f * r, 0.45f + 0.4f * g, 0.45f + 0.4f * b, 1.0f};
}

// Up to three letters naming a sprite: the capitals or word starts of its last path part.
std::string PlaceholderLabel(const std::string& key) {
    std::string name = key.substr(key.find_last_of("/\\") == std::string::npos ? 0 : key.find_last_of("/\\") + 1);
    std::string out;
    bool start = true;
    for (char c : name) {
        bool alpha = std::isalnum(static_cast<unsigned char>(c)) != 0;
        if (alpha && (start || std::isupper(static_cast<unsigned char>(c)))) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        start = !alpha;
        if (out.size() == 3) break;
    }
    if (out.empty() && !name.empty()) out = name.substr(0, 2);
    return out;
}

Color Multiply(Color a, const Color& b) {
    a.r *= b.r;
    a.g *= b.g;
    a.b *= b.b;
    a.a *= b.a;
    return a;
}

}  // namespace

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() { Shutdown(); }

bool UiRenderer::Init(Window& window, std::string* error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own state is kept between runs
    io.LogFilename = nullptr;
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.glContext()) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        if (error) *error = "Dear ImGui back ends did not start";
        ImGui::DestroyContext();
        return false;
    }
    for (const char* p : kRegularFonts) {
        if (!Exists(p)) continue;
        regular_ = io.Fonts->AddFontFromFileTTF(p, kAtlasFontSize, nullptr, kGlyphRanges);
        if (regular_) {
            fontPath_ = p;
            break;
        }
    }
    for (const char* p : kBoldFonts)
        if (Exists(p) && (bold_ = io.Fonts->AddFontFromFileTTF(p, kAtlasFontSize, nullptr, kGlyphRanges))) break;
    if (!regular_) {
        regular_ = io.Fonts->AddFontDefault();
        // Say so: without the font package, texts beyond ASCII show as '?'.
        SDL_Log("UI: no DejaVu Sans or Noto Sans font found; using the built-in ASCII font");
    }
    if (!bold_) bold_ = regular_;
    // The atlas texture is as tall as its glyphs need, not the next power of two (the GL
    // driver holds every texel of it).
    io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    io.Fonts->Build();
    // The glyph atlas is coverage only (every texel white with an alpha), so it is kept on
    // the GPU as one byte a texel that reads as white with that alpha, in place of the back
    // end's four; then its CPU copies (tens of megabytes at this size) are dropped.
    if (!ImGui_ImplOpenGL3_CreateDeviceObjects()) {
        if (error) *error = "Dear ImGui's GL objects could not be made";
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    unsigned char* coverage = nullptr;
    int atlasWidth = 0, atlasHeight = 0;
    io.Fonts->GetTexDataAsAlpha8(&coverage, &atlasWidth, &atlasHeight);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint whiteWithCoverage[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, whiteWithCoverage);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasWidth, atlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
    io.Fonts->ClearTexData();
    icons_ = std::make_unique<IconCache>();
    ready_ = true;

    ui::Text::SetMeasurer([this](const ui::Text& t) {
        // Canvas units: the text is measured at its font size, lines by the font's line height.
        float size = static_cast<float>(std::max(t.fontSize, 1));
        float width = 0.0f, lineWidth = 0.0f;
        int lines = 1;
        for (const ui::TextRun& run : t.Runs()) {
            size_t begin = 0;
            while (begin <= run.text.size()) {
                size_t nl = run.text.find('\n', begin);
                std::string part = run.text.substr(begin, nl == std::string::npos ? std::string::npos : nl - begin);
                lineWidth += MeasureWidth(part, size, run.bold || t.fontStyle == ui::Text::FontStyle::Bold ||
                                                          t.fontStyle == ui::Text::FontStyle::BoldAndItalic);
                if (nl == std::string::npos) break;
                width = std::max(width, lineWidth);
                lineWidth = 0.0f;
                ++lines;
                begin = nl + 1;
            }
        }
        width = std::max(width, lineWidth);
        return Vec2(width, size * 1.17f * static_cast<float>(lines));
    });
    measurerInstalled_ = true;
    // Texts copied in game (the error console's entries) go to the desktop's clipboard.
    platform::Clipboard::SetBackend({[](const std::string& text) { SDL_SetClipboardText(text.c_str()); },
                                     [] {
                                         char* t = SDL_GetClipboardText();
                                         std::string out = t ? t : "";
                                         SDL_free(t);
                                         return out;
                                     }});
    return true;
}

void UiRenderer::Shutdown() {
    if (measurerInstalled_ && Runtime::HasCurrent()) {
        ui::Text::SetMeasurer(nullptr);  // it went with its run
        platform::Clipboard::SetBackend({});
    }
    measurerInstalled_ = false;
    if (!ready_) return;
    icons_.reset();
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    fontTexture_ = 0;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ready_ = false;
    regular_ = bold_ = nullptr;
}

void UiRenderer::HandleEvent(const SDL_Event& e) {
    // ImGui only draws; widgets get pointer and keys through engine input. It still needs
    // window events to keep its display size.
    if (!ready_) return;
    if (e.type == SDL_WINDOWEVENT) ImGui_ImplSDL2_ProcessEvent(&e);
    // The log viewer is ImGui's own window: it takes the pointer while it is open.
    else if (logViewerOpen_ && (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
                                e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL))
        ImGui_ImplSDL2_ProcessEvent(&e);
}

float UiRenderer::MeasureWidth(const std::string& utf8, float fontSize, bool bold) const {
    ImFont* f = bold ? bold_ : regular_;
    if (!f || utf8.empty()) return 0.0f;
    return f->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, utf8.c_str(), utf8.c_str() + utf8.size()).x;
}

namespace {

// A canvas rectangle of a draw item as ImGui corners (top-left, bottom-right) in pixels.
void ScreenCorners(const ui::DrawItem& item, const ui::Rect& r, ImVec2& tl, ImVec2& br, float screenHeight) {
    float s = item.scaleFactor;
    tl = ImVec2(r.x * s, screenHeight - r.yMax() * s);
    br = ImVec2(r.xMax() * s, screenHeight - r.y * s);
}

float g_screenHeight = 0.0f;

}  // namespace

void UiRenderer::Build(Runtime& runtime, int widthPixels, int heightPixels) {
    if (!ready_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Draw in pixels: the widget tree already scales to the window.
    io.DisplaySize = ImVec2(static_cast<float>(widthPixels), static_cast<float>(heightPixels));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();

    if (auto* events = runtime.Find<ui::EventSystem>()) {
        events->screenSize = Vec2(static_cast<float>(widthPixels), static_cast<float>(heightPixels));
        g_screenHeight = static_cast<float>(heightPixels);
        for (const ui::DrawItem& item : events->BuildDrawList()) {
            bool clipped = item.clip.has_value();
            if (clipped) {
                ImVec2 tl, br;
                ScreenCorners(item, *item.clip, tl, br, g_screenHeight);
                dl->PushClipRect(tl, br, true);
            }
            if (item.image) DrawImage(item, dl);
            else if (item.text) DrawText(item, dl);
            else if (!item.triangles.empty()) DrawShape(item, dl);
            if (clipped) dl->PopClipRect();
        }
    }

    logViewerOpen_ = false;
    if (auto* viewer = runtime.Find<ui::LogViewer>(); viewer && viewer->IsShown()) {
        bool open = true;
        ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.6f, io.DisplaySize.y * 0.6f), ImGuiCond_FirstUseEver);
        if (ImGui::Begin("Log", &open)) {
            for (const LogMessage& line : viewer->Lines()) {
                const ImVec4 colour = line.type == LogType::Warning ? ImVec4(1.0f, 0.85f, 0.3f, 1.0f)
                                      : line.type >= LogType::Error ? ImVec4(1.0f, 0.4f, 0.35f, 1.0f)
                                                                    : ImVec4(0.9f, 0.9f, 0.9f, 1.0f);
                ImGui::PushStyleColor(ImGuiCol_Text, colour);
                ImGui::TextUnformatted(line.condition.c_str(), line.condition.c_str() + line.condition.size());
                ImGui::PopStyleColor();
                if (!line.stackTrace.empty() && ImGui::IsItemHovered())
                    ImGui::SetTooltip("%s", line.stackTrace.c_str());
            }
            if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
        }
        ImGui::End();
        if (!open) viewer->Hide();
        logViewerOpen_ = open;
    }
    if (auto* picker = runtime.Find<ui::SavedGamePicker>(); picker && picker->IsShown()) {
        bool open = true;
        std::optional<std::string> chosen, deleted;
        bool chooseNew = false;
        ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.4f, io.DisplaySize.y * 0.5f), ImGuiCond_FirstUseEver);
        if (ImGui::Begin(picker->Title().c_str(), &open)) {
            if (picker->AllowCreate() && ImGui::Button("New")) chooseNew = true;
            for (const auto& game : picker->Entries()) {
                ImGui::PushID(game.name.c_str());
                const std::string label = game.name + "  " + game.description;
                if (ImGui::Selectable(label.c_str())) chosen = game.name;
                if (picker->AllowDelete()) {
                    ImGui::SameLine();
                    if (ImGui::SmallButton("Delete")) deleted = game.name;
                }
                ImGui::PopID();
            }
        }
        ImGui::End();
        if (deleted) {
            if (picker->OnDelete) picker->OnDelete(*deleted);
            picker->Deleted(*deleted);
        }
        if (chooseNew) picker->ChooseNew();
        else if (chosen) picker->Choose(*chosen);
        else if (!open) picker->Close();
        logViewerOpen_ = logViewerOpen_ || picker->IsShown();
    }

    ImGui::Render();
    built_ = true;
}

void UiRenderer::Submit() {
    if (!ready_ || !built_) return;
    built_ = false;
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiRenderer::DrawImage(const ui::DrawItem& item, ImDrawList* dl) {
    const ui::Image& image = *item.image;
    Color color = Multiply(item.color, item.tint);
    if (color.a <= 0.0f) return;
    const ui::Rect& full = item.rect;
    if (full.width <= 0.0f || full.height <= 0.0f) return;
    GLuint picture = icons_ ? icons_->Get(image.sprite) : 0;
    bool placeholder = !image.sprite.empty() && picture == 0;
    if (placeholder) color = Multiply(color, PlaceholderColor(image.sprite));

    ImVec2 tl, br;
    float fraction = image.type == ui::Image::Type::Filled ? image.ShownFraction() : 1.0f;
    if (fraction <= 0.0f) return;
    bool radial = image.type == ui::Image::Type::Filled && image.fillMethod != ui::Image::FillMethod::Horizontal &&
                  image.fillMethod != ui::Image::FillMethod::Vertical;
    if (radial && fraction < 1.0f) {
        // A pie from the top, clockwise or not, clipped to the rectangle.
        ScreenCorners(item, full, tl, br, g_screenHeight);
        ImVec2 c((tl.x + br.x) * 0.5f, (tl.y + br.y) * 0.5f);
        float radius = std::hypot(br.x - tl.x, br.y - tl.y) * 0.5f;
        float span = fraction * 6.2831853f;
        if (image.fillMethod == ui::Image::FillMethod::Radial180) span *= 0.5f;
        if (image.fillMethod == ui::Image::FillMethod::Radial90) span *= 0.25f;
        float start = -1.5707963f;
        float a0 = image.fillClockwise ? start : start - span, a1 = image.fillClockwise ? start + span : start;
        dl->PushClipRect(tl, br, true);
        dl->PathLineTo(c);
        dl->PathArcTo(c, radius, a0, a1, 48);
        dl->PathFillConvex(ToImColor(color));
        dl->PopClipRect();
        return;
    }
    ui::Rect shown = image.type == ui::Image::Type::Filled ? image.FilledRect(full) : full;
    ScreenCorners(item, shown, tl, br, g_screenHeight);
    if (picture) {
        // The picture's rows run from the bottom; a fill shows the matching part of it.
        ImVec2 ftl, fbr;
        ScreenCorners(item, full, ftl, fbr, g_screenHeight);
        auto u = [&](float x) { return fbr.x > ftl.x ? (x - ftl.x) / (fbr.x - ftl.x) : 0.0f; };
        auto v = [&](float y) { return fbr.y > ftl.y ? 1.0f - (y - ftl.y) / (fbr.y - ftl.y) : 0.0f; };
        dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(picture)), tl, br, ImVec2(u(tl.x), v(tl.y)),
                     ImVec2(u(br.x), v(br.y)), ToImColor(color));
        return;
    }
    dl->AddRectFilled(tl, br, ToImColor(color));
    if (placeholder) {
        // The short label of the stand-in tile, dark on it, sized to fit.
        std::string label = PlaceholderLabel(image.sprite);
        ImVec2 ftl, fbr;
        ScreenCorners(item, full, ftl, fbr, g_screenHeight);
        float h = fbr.y - ftl.y, w = fbr.x - ftl.x;
        float size = std::min(h * 0.45f, w * 0.8f / std::max<float>(1.0f, static_cast<float>(label.size()) * 0.65f));
        if (size >= 6.0f && !label.empty()) {
            ImVec2 ts = bold_->CalcTextSizeA(size, FLT_MAX, 0.0f, label.c_str());
            ImVec2 p(ftl.x + (w - ts.x) * 0.5f, ftl.y + (h - ts.y) * 0.5f);
            dl->AddText(bold_, size, p, ToImColor({0.1f, 0.1f, 0.12f, 0.85f * color.a}), label.c_str());
        }
    }
}

// A custom graphic's triangles (a line, a pipe piece), filled in its colour.
void UiRenderer::DrawShape(const ui::DrawItem& item, ImDrawList* dl) {
    Color color = Multiply(item.color, item.tint);
    if (color.a <= 0.0f) return;
    const ImU32 c = ToImColor(color);
    const float s = item.scaleFactor;
    auto screen = [&](Vec2 p) { return ImVec2(p.x * s, g_screenHeight - p.y * s); };
    for (size_t i = 0; i + 2 < item.triangles.size(); i += 3)
        dl->AddTriangleFilled(screen(item.triangles[i]), screen(item.triangles[i + 1]), screen(item.triangles[i + 2]), c);
}

void UiRenderer::DrawText(const ui::DrawItem& item, ImDrawList* dl) {
    const ui::Text& text = *item.text;
    Color base = Multiply(item.color, item.tint);
    if (base.a <= 0.0f || text.text.empty()) return;
    // The share of the text's own alpha left after canvas groups, for runs with their own colour.
    float fade = text.color.a > 1e-6f ? item.color.a / text.color.a : 0.0f;
    float px = static_cast<float>(std::max(text.fontSize, 1)) * item.scaleFactor;  // font size in pixels
    bool allBold = text.fontStyle == ui::Text::FontStyle::Bold || text.fontStyle == ui::Text::FontStyle::BoldAndItalic;

    // Words with their style, laid out in lines no wider than the rectangle.
    struct Piece {
        std::string text;
        ImU32 color;
        ImFont* font;
        float width;
        bool newline;
    };
    std::vector<Piece> pieces;
    for (const ui::TextRun& run : text.Runs()) {
        Color c = base;
        if (run.color) {
            c = Multiply(*run.color, item.tint);
            c.a *= fade;
        }
        ImFont* font = (run.bold || allBold) ? bold_ : regular_;
        size_t i = 0;
        while (i < run.text.size()) {
            if (run.text[i] == '\n') {
                pieces.push_back({"", 0, font, 0.0f, true});
                ++i;
                continue;
            }
            size_t j = i;
            while (j < run.text.size() && run.text[j] != ' ' && run.text[j] != '\n') ++j;
            while (j < run.text.size() && run.text[j] == ' ') ++j;  // trailing spaces stay with the word
            std::string word = run.text.substr(i, j - i);
            pieces.push_back({word, ToImColor(c), font, font->CalcTextSizeA(px, FLT_MAX, 0.0f, word.c_str()).x, false});
            i = j;
        }
    }
    ImVec2 tl, br;
    ScreenCorners(item, item.rect, tl, br, g_screenHeight);
    float boxW = br.x - tl.x;
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines{{0, 0, 0.0f}};
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].newline) {
            lines.back().end = i;
            lines.push_back({i + 1, i + 1, 0.0f});
            continue;
        }
        Line& l = lines.back();
        if (l.end > l.begin && l.width + pieces[i].width > boxW + 0.5f) lines.push_back({i, i, 0.0f});
        lines.back().end = i + 1;
        lines.back().width += pieces[i].width;
    }
    float lineH = px * 1.17f;
    float totalH = lineH * static_cast<float>(lines.size());
    Vec2 anchor = ui::AnchorFraction(text.alignment);  // x: 0 left .. 1 right; y: 0 bottom .. 1 top
    float y = tl.y + (br.y - tl.y - totalH) * (1.0f - anchor.y);
    for (const Line& l : lines) {
        float w = l.width;
        if (l.end > l.begin) {
            // trailing spaces do not count for alignment
            const Piece& last = pieces[l.end - 1];
            std::string trimmed = last.text.substr(0, last.text.find_last_not_of(' ') + 1);
            w -= last.width - last.font->CalcTextSizeA(px, FLT_MAX, 0.0f, trimmed.c_str()).x;
        }
        float x = tl.x + (boxW - w) * anchor.x;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Piece& p = pieces[i];
            if (p.newline) continue;
            dl->AddText(p.font, px, ImVec2(std::round(x), std::round(y)), p.color, p.text.c_str(),
                        p.text.c_str() + p.text.size());
            x += p.width;
        }
        y += lineH;
    }
}

}  // namespace engine
