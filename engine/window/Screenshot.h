#pragma once
// Reads back what was drawn and writes it as a PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
};

// The current framebuffer's back buffer (or colour attachment), top row first.
Image ReadFramebuffer(int width, int height);
bool WritePng(const Image& image, const std::string& path, std::string* error);

}  // namespace engine
