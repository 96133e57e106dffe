#pragma once
// The SDL2 window with its OpenGL 3.3 core context.
#include <string>

struct SDL_Window;

namespace engine {

struct WindowConfig {
    std::string title = "Griya";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its context current; false with the reason on failure.
    bool Open(const WindowConfig& config, std::string* error);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }
    // Size in screen units and in drawable pixels (they differ on high-density displays).
    void Size(int& width, int& height) const;
    void DrawableSize(int& width, int& height) const;

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    void Swap();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool ownsVideo_ = false;
};

}  // namespace engine
